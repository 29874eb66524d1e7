#include <boost/json/array.hpp>
#include <chrono>
#include <iostream>

#include "http/json_util.h"
#include "http/text.h"
#include "messages/error_codes.h"
#include "messages/message_json.h"
#include "messages/message_routes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Counted as the client counts characters (UTF-16 code units).
constexpr std::size_t kMaxContentLength = 4000;

ApiError contentError(std::string_view code, std::string message) {
    return {verb::status::bad_request, std::string(code), std::move(message), {{"field", "content"}}};
}

// The trimmed text of a new message: required, at most kMaxContentLength characters.
std::expected<std::string, ApiError> readContent(const boost::json::object& body) {
    auto content = http::requireString(body, "content");
    if (!content) return std::unexpected(content.error());
    std::string trimmed(http::trimWhitespace(*content));
    if (trimmed.empty())
        return std::unexpected(contentError(error_code::kContentRequired, "A message needs some text."));
    const auto length = http::utf16Length(trimmed);
    if (!length)
        return std::unexpected(contentError(error_code::kContentInvalid, "The message is not valid text."));
    if (*length > kMaxContentLength) {
        auto error = contentError(error_code::kContentInvalid, "A message is at most 4000 characters.");
        error.metadata["maxLength"] = kMaxContentLength;
        return std::unexpected(std::move(error));
    }
    return trimmed;
}

// Files and polls come with their own storage; until then a message carrying either is refused rather
// than sent without it.
std::expected<void, ApiError> refuseExtras(const boost::json::object& body) {
    if (const auto* attachments = body.if_contains("attachments"); attachments && !attachments->is_null()) {
        if (!attachments->is_array())
            return std::unexpected(ApiError::validation("attachments", "attachments must be a list."));
        if (!attachments->get_array().empty())
            return std::unexpected(ApiError::validation("attachments", "Attachments cannot be sent yet."));
    }
    if (const auto* poll = body.if_contains("poll"); poll && !poll->is_null())
        return std::unexpected(ApiError::validation("poll", "Polls cannot be sent yet."));
    return {};
}

ApiError replyTargetNotFound() {
    return {verb::status::bad_request,
            std::string(error_code::kReplyTargetNotFound),
            "The message being answered is not in this channel.",
            {{"field", "replyToMessageId"}}};
}

class SendRoute {
  public:
    explicit SendRoute(const MessageDomain& domain)
        : messages_(domain.messages), access_(domain.access), gate_(domain.access), hub_(domain.hub) {}

    HandlerResult send(Request& request) const {
        auto access = gate_.openFor(request, "SendMessages");
        if (!access) return std::unexpected(access.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        if (auto ok = refuseExtras(*body); !ok) return std::unexpected(ok.error());
        auto content = readContent(*body);
        if (!content) return std::unexpected(content.error());
        const auto channelId = access->channel.id;
        auto replyTo = replyTarget(*body, channelId);
        if (!replyTo) return std::unexpected(replyTo.error());

        auto created = messages_->create({channelId, request.callerId(), std::move(*content), *replyTo,
                                          http::formatIsoTime(std::chrono::system_clock::now())});
        if (!created) return std::unexpected(storageFailed(created.error()));
        auto message = messageJson(*created);
        announce(channelId, message);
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

    // To every device of everyone who may see the channel, once each, whether or not they have it open:
    // clients count unread messages from this. The channel's group would reach some devices twice.
    void announce(std::int64_t channelId, const boost::json::object& message) const {
        if (!hub_) return;
        auto viewers = access_->viewers(channelId);
        if (!viewers) {
            // The message is stored; readers still get it with the next page they load.
            std::cerr << "[messages] NewMessage not announced: " << viewers.error().message << '\n';
            return;
        }
        const boost::json::array arguments{message};
        for (const auto userId : *viewers)
            hub_->publisher().publishToUser(http::idToString(userId), "NewMessage", arguments);
    }

    std::shared_ptr<MessageRepository> messages_;
    std::shared_ptr<servers::ChannelAccessResolver> access_;
    ChannelGate gate_;
    std::shared_ptr<hub::HubService> hub_;
};

}  // namespace

void registerSendRoute(app::AppContext& context, const MessageDomain& domain) {
    auto route = std::make_shared<SendRoute>(domain);
    context.router.add(verb::verb::post, "/api/channels/:channelId/messages",
                       [route](Request& r) { return route->send(r); });
}

}  // namespace parlune::service::messages
