/*
 * Handles a slash command posted to a channel by storing and announcing the bot's answer as a
 * message. A request passes the channel gate, then the command lookup, parsing and the slow mode
 * check, and only then is a reply computed. Each step returns its own error, so nothing is stored
 * unless all of them pass. The response carries no body; the answer goes out through the
 * announcer.
 */
#include <chrono>

#include "http/json_util.h"
#include "http/text.h"
#include "messages/commands/bot_replies.h"
#include "messages/commands/command_input.h"
#include "messages/error_codes.h"
#include "messages/message_announcer.h"
#include "messages/message_json.h"
#include "messages/message_routes.h"
#include "messages/slowmode.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// The bot's answer is a message, so the input is held to a message's length.
constexpr std::size_t kMaxRawInputLength = 4000;

// Shared by a malformed id, an unknown id, a command of another server and a command without a
// reply, so the client cannot tell these cases apart.
ApiError targetNotFound() {
    return {verb::status::not_found,
            std::string(error_code::kCommandTargetNotFound),
            "This command is not available in this server.",
            {{"field", "commandId"}}};
}

class CommandRoute {
  public:
    explicit CommandRoute(const MessageDomain& domain)
        : messages_(domain.messages),
          gate_(domain.access),
          announcer_(domain.access, domain.hub),
          uploads_(domain.uploads),
          replies_(std::make_shared<BotReplies>()) {}

    HandlerResult execute(Request& request) const {
        auto access = gate_.openFor(request, "SendMessages");
        if (!access) return std::unexpected(access.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto commandId = http::requireString(*body, "commandId");
        if (!commandId) return std::unexpected(commandId.error());
        auto rawInput = http::requireString(*body, "rawInput");
        if (!rawInput) return std::unexpected(rawInput.error());

        const auto id = http::idFromString(*commandId);
        if (!id) return std::unexpected(targetNotFound());
        auto command = messages_->findCommand(*id);
        if (!command) return std::unexpected(storageFailed(command.error()));
        // Command ids are looked up without a server, so this comparison is what keeps one
        // server's command from being run in another.
        if (!*command || (*command)->serverId != access->channel.serverId)
            return std::unexpected(targetNotFound());
        // The length is counted in UTF-16 units, so a character outside the basic plane, such as
        // most emoji, counts as two. Text for which no length can be given is refused with the
        // same error.
        const auto length = http::utf16Length(*rawInput);
        if (!length || *length > kMaxRawInputLength) {
            return std::unexpected(ApiError{verb::status::bad_request,
                                            std::string(error_code::kCommandFormatInvalid),
                                            "A command is at most 4000 characters of text.",
                                            {{"maxLength", kMaxRawInputLength}}});
        }
        auto input = parseCommandInput(*rawInput, **command);
        if (!input) return std::unexpected(input.error());

        // The bot posts on the caller's behalf, so the caller's slow mode applies and the answer keeps
        // who asked for it.
        const auto now = std::chrono::system_clock::now();
        // Slow mode is checked after parsing, so a mistyped command gets its format error first.
        // The same instant is used here and as the new message's time.
        if (auto ok = checkSlowmode(*messages_, *access, request.callerId(), now); !ok)
            return std::unexpected(ok.error());
        auto answer = replies_->answer((*command)->botUsername, input->name, input->values);
        if (!answer) return std::unexpected(targetNotFound());  // a command no bot here answers
        // The author is the bot, while the last field keeps the caller's id.
        auto created = messages_->create({access->channel.id,
                                          (*command)->botUserId,
                                          std::move(*answer),
                                          std::nullopt,
                                          http::formatIsoTime(now),
                                          {},
                                          request.callerId()});
        if (!created) return std::unexpected(storageFailed(created.error()));
        // Announcing comes after the insert succeeded, since the event is built from the stored
        // row.
        announcer_.announce(access->channel.id, "NewMessage", messageJson(*created, uploads_.get()));
        return Response::noContent();
    }

  private:
    std::shared_ptr<MessageRepository> messages_;
    ChannelGate gate_;
    MessageAnnouncer announcer_;
    std::shared_ptr<storage::UploadService> uploads_;
    // Held by pointer because answer() changes the random state while execute() is const, and so
    // that all requests share one generator and its lock.
    std::shared_ptr<BotReplies> replies_;
};

}  // namespace

void registerCommandRoute(app::AppContext& context, const MessageDomain& domain) {
    // The handler's copy of the pointer keeps the route object alive for as long as the router
    // holds the handler.
    auto route = std::make_shared<CommandRoute>(domain);
    context.router.add(verb::verb::post, "/api/channels/:channelId/interactions/commands",
                       [route](Request& r) { return route->execute(r); });
}

}  // namespace parlune::service::messages
