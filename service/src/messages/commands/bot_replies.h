#pragma once

// The bots the service answers for: each one's slash commands (registered in a server by the seed) and
// the function that computes the answer to each. Keyed by the bot's username and the command's name.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_repository.h"

namespace parlune::service::messages {

// The option values as typed, by position (only those given); the random source for dice.
using BotReply = std::function<std::string(const std::vector<std::string>& values, std::mt19937& random)>;

struct BotCommand {
    std::string name;
    std::string description;
    std::vector<CommandOption> options;
    BotReply reply;
};

struct Bot {
    std::string username;
    std::string displayName;
    std::vector<BotCommand> commands;
};

inline constexpr std::string_view kParluneBotUsername = "parlune_bot";
inline constexpr std::string_view kDiceGoblinUsername = "dice_goblin";

// "Parlune Bot" (roll, echo, ping, time) and "Dice Goblin" (roll), which share a command name on purpose.
const std::vector<Bot>& knownBots();

// Answers commands of knownBots(). Safe to share between request threads.
class BotReplies {
  public:
    BotReplies() : random_(std::random_device{}()) {}
    explicit BotReplies(std::uint32_t seed) : random_(seed) {}

    // Nothing when no known bot has this command.
    std::optional<std::string> answer(std::string_view botUsername, std::string_view commandName,
                                      const std::vector<std::string>& values);

  private:
    std::mutex mutex_;
    std::mt19937 random_;
};

}  // namespace parlune::service::messages
