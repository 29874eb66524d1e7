#include <chrono>
#include <iostream>

#include "http/json_util.h"
#include "messages/attachment_input.h"
#include "messages/error_codes.h"
#include "messages/mention_notifier.h"
#include "messages/message_announcer.h"
#include "messages/message_content.h"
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

// Polls come with their own storage; until then a message carrying one is refused rather than sent
// without it.
std::expected<void, ApiError> refusePoll(const boost::json::object& body) {
    if (const auto* poll = body.if_contains("poll"); poll && !poll->is_null())
        return std::unexpected(ApiError::validation("poll", "Polls cannot be sent yet."));
    return {};
}

bool hasAttachments(const boost::json::object& body) {
    const auto* list = body.if_contains("attachments");
    return list && list->is_array() && !list->get_array().empty();
}

ApiError replyTargetNotFound() {
    return {verb::status::bad_request,
            std::string(error_code::kReplyTargetNotFound),
            "The message being answered is not in this channel.",
            {{"field", "replyToMessageId"}}};
}

class SendRoute {
  public:
    SendRoute(const MessageDomain& domain, const app::ServiceRegistry& services)
        : messages_(domain.messages),
          gate_(domain.access),
          announcer_(domain.access, domain.hub),
          access_(domain.access),
          notifier_(domain.messages, domain.hub, services),
          uploads_(domain.uploads) {}

    HandlerResult send(Request& request) const {
        auto access = gate_.openFor(request, "SendMessages");
        if (!access) return std::unexpected(access.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        if (auto ok = refusePoll(*body); !ok) return std::unexpected(ok.error());
        auto content = readContent(*body, hasAttachments(*body));
        if (!content) return std::unexpected(content.error());
        const auto channelId = access->channel.id;
        const auto callerId = request.callerId();
        auto replyTo = replyTarget(*body, channelId);
        if (!replyTo) return std::unexpected(replyTo.error());
        auto attachments =
            resolveAttachments(*body, attachmentKeyPrefix(channelId, callerId), uploads_.get(), *messages_);
        if (!attachments) return std::unexpected(attachments.error());

        const auto now = std::chrono::system_clock::now();
        if (auto ok = checkSlowmode(*messages_, *access, callerId, now); !ok)
            return std::unexpected(ok.error());
        if (auto kept = keepAttachments(*attachments, uploads_.get()); !kept)
            return std::unexpected(kept.error());
        auto created = messages_->create({channelId, callerId, std::move(*content), *replyTo,
                                          http::formatIsoTime(now), std::move(*attachments), std::nullopt});
        // Two sends racing with the same file: the key is unique, so the second one loses here.
        if (!created && created.error().isUniqueViolation()) return std::unexpected(attachmentDuplicate(0));
        if (!created) return std::unexpected(storageFailed(created.error()));
        auto message = messageJson(*created, uploads_.get());
        if (auto viewers = access_->viewers(channelId); viewers) {
            announcer_.announceTo(*viewers, "NewMessage", message);
            notifier_.notify(*access, *created, *viewers);
        } else {
            // The message is stored; readers get it with their next page.
            std::cerr << "[messages] NewMessage not announced: " << viewers.error().message << '\n';
        }
        return Response::json(message, verb::status::created);
    }

  private:
    std::expected<std::optional<std::int64_t>, ApiError> replyTarget(const boost::json::object& body,
                                                                     std::int64_t channelId) const {
        auto text = http::optionalString(body, "replyToMessageId");
        if (!text) return std::unexpected(text.error());
        if (!*text) return std::nullopt;
        const auto id = http::idFromString(**text);
        if (!id) return std::unexpected(replyTargetNotFound());
        auto found = messages_->find(channelId, *id);
        if (!found) return std::unexpected(storageFailed(found.error()));
        if (!*found) return std::unexpected(replyTargetNotFound());
        return id;
    }

    std::shared_ptr<MessageRepository> messages_;
    ChannelGate gate_;
    MessageAnnouncer announcer_;
    std::shared_ptr<servers::ChannelAccessResolver> access_;
    MentionNotifier notifier_;
    std::shared_ptr<storage::UploadService> uploads_;
};

}  // namespace

void registerSendRoute(app::AppContext& context, const MessageDomain& domain) {
    auto route = std::make_shared<SendRoute>(domain, context.services);
    context.router.add(verb::verb::post, "/api/channels/:channelId/messages",
                       [route](Request& r) { return route->send(r); });
}

}  // namespace parlune::service::messages
