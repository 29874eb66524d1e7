/*
 * Computes the text with which a bot answers a command. A table built once maps each bot and
 * command name to a reply function, and answer() searches it and runs the match under a lock. The
 * functions receive the typed values and the random generator, and they return bad input as an
 * ordinary reply text, so the caller sees no error.
 */
#include "messages/commands/bot_replies.h"

#include <charconv>
#include <chrono>

#include "http/json_util.h"

namespace parlune::service::messages {
namespace {

// The reply texts below spell out these three limits, so a change here needs the same change
// there.
constexpr int kMinSides = 2;
constexpr int kMaxSides = 1000;
constexpr int kMaxDice = 10;

// A whole number in [min, max], the whole text and nothing else.
std::optional<int> boundedNumber(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters: "20" gives 20, but "20x" and "2.5" give nothing.
    // Overflow is caught by the error code.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

int rollDie(int sides, std::mt19937& random) {
    return std::uniform_int_distribution<int>(1, sides)(random);
}

std::string rollOne(const std::vector<std::string>& values, std::mt19937& random) {
    int sides = 6;
    if (!values.empty()) {
        // Without a value the die has six sides. The refusal is returned like a roll and so is
        // posted as the bot's answer.
        const auto asked = boundedNumber(values.front(), kMinSides, kMaxSides);
        if (!asked) return "Please give a number of sides between 2 and 1000, for example /roll 20.";
        sides = *asked;
    }
    return "🎲 " + std::to_string(rollDie(sides, random)) + " (1–" + std::to_string(sides) + ")";
}

// "NdM" (N may be left out for one die).
std::string rollDice(const std::vector<std::string>& values, std::mt19937& random) {
    const std::string_view notation =
        values.empty() ? std::string_view("1d20") : std::string_view(values.front());
    const auto d = notation.find_first_of("dD");
    // With "2d6" the count is "2" and the sides are "6". With "d20" the letter is at 0 and the
    // count is 1. With "20" there is no letter, so an empty text is parsed and the roll is
    // refused.
    const auto count =
        d == 0 ? std::optional<int>(1)
               : boundedNumber(notation.substr(0, d == std::string_view::npos ? 0 : d), 1, kMaxDice);
    // npos + 1 wraps to 0, so without this test a text with no "d" would be read whole as the
    // sides.
    const auto sides = d == std::string_view::npos
                           ? std::nullopt
                           : boundedNumber(notation.substr(d + 1), kMinSides, kMaxSides);
    if (!count || !sides) return "Please roll like 2d6: at most 10 dice of up to 1000 sides each.";

    std::string rolls;
    int total = 0;
    for (int i = 0; i < *count; ++i) {
        const int roll = rollDie(*sides, random);
        total += roll;
        // Rolls of 3 and 5 for 2d6 end up as "2d6 → 3 + 5 = 8".
        rolls += (i == 0 ? "" : " + ") + std::to_string(roll);
    }
    const std::string dice = std::to_string(*count) + "d" + std::to_string(*sides);
    if (*count == 1) return dice + " → " + rolls;
    return dice + " → " + rolls + " = " + std::to_string(total);
}

// The echo reply reads values.front() without a test, so its text option has to stay required and
// callers must pass at least one value.
std::vector<Bot> makeBots() {
    return {
        Bot{std::string(kParluneBotUsername),
            "Parlune Bot",
            {
                {"roll", "Roll a die", {{"sides", false}}, rollOne},
                {"echo",
                 "Repeat a text",
                 {{"text", true}},
                 [](const std::vector<std::string>& values, std::mt19937&) { return values.front(); }},
                {"ping",
                 "Check that the bot answers",
                 {},
                 [](const std::vector<std::string>&, std::mt19937&) { return std::string("Pong!"); }},
                {"time",
                 "Show the service's time",
                 {},
                 [](const std::vector<std::string>&, std::mt19937&) {
                     return http::formatIsoTime(std::chrono::system_clock::now());
                 }},
            }},
        Bot{std::string(kDiceGoblinUsername),
            "Dice Goblin",
            {
                {"roll", "Roll dice like 2d6", {{"dice", false}}, rollDice},
            }},
    };
}

}  // namespace

const std::vector<Bot>& knownBots() {
    // A function-local static is initialised once even when threads race for it, and the returned
    // reference stays valid while the program runs.
    static const std::vector<Bot> bots = makeBots();
    return bots;
}

std::optional<std::string> BotReplies::answer(std::string_view botUsername, std::string_view commandName,
                                              const std::vector<std::string>& values) {
    for (const auto& bot : knownBots()) {
        if (bot.username != botUsername) continue;
        for (const auto& command : bot.commands) {
            if (command.name != commandName) continue;
            // The lock spans the whole reply because each roll changes the generator. The mutex is
            // not recursive, so a reply must not call answer() on the same object.
            const std::lock_guard lock(mutex_);
            return command.reply(values, random_);
        }
    }
    return std::nullopt;
}

}  // namespace parlune::service::messages
