/*
 * Lets a message be rewritten by its author, and deleted by its author or a moderator. Both
 * handlers pass the channel gate first, then load the message through target(), and only then
 * decide whether the caller may touch it. A change is announced to the channel only after the
 * repository confirms it. The row can vanish between loading and writing, so the result of the
 * write is checked as well.
 */
#include <chrono>

#include "http/json_util.h"
#include "messages/error_codes.h"
#include "messages/message_announcer.h"
#include "messages/message_content.h"
#include "messages/message_json.h"
#include "messages/message_routes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

ApiError notYours() {
    return {verb::status::forbidden,
            std::string(error_code::kOperationForbidden),
            "Only the author can change this message.",
            {}};
}

class EditRoutes {
  public:
    explicit EditRoutes(const MessageDomain& domain)
        : messages_(domain.messages),
          gate_(domain.access),
          announcer_(domain.access, domain.hub),
          uploads_(domain.uploads) {}

    // The author, while they may still send messages in the channel: rewriting is writing.
    HandlerResult edit(Request& request) const {
        auto access = gate_.openFor(request, "SendMessages");
        if (!access) return std::unexpected(access.error());
        auto message = target(request, access->channel.id);
        if (!message) return std::unexpected(message.error());
        // Authorship is tested before the body is read, so another member gets the 403 whatever
        // they sent. Holding ManageMessages does not help here, unlike in remove().
        if (message->authorId != request.callerId()) return std::unexpected(notYours());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        // Accepted for the client's sake; link previews are not stored yet.
        if (auto suppress = http::optionalBool(*body, "suppressLinkPreview"); !suppress)
            return std::unexpected(suppress.error());
        auto content = readContent(*body, !message->attachments.empty());
        if (!content) return std::unexpected(content.error());
        // Unchanged content is answered with the message as loaded: nothing is written, no edit
        // time is passed on and no event goes out.
        if (*content == message->content) return Response::json(messageJson(*message, uploads_.get()));

        auto edited = messages_->edit(access->channel.id, message->id, *content,
                                      http::formatIsoTime(std::chrono::system_clock::now()));
        // The outer result reports a storage failure and the inner one whether a row was still
        // there, so the order of the two tests matters.
        if (!edited) return std::unexpected(storageFailed(edited.error()));
        if (!*edited) return std::unexpected(messageNotFound());  // deleted meanwhile
        // The event and the response share this one value, so the caller and the other clients get
        // the same state.
        auto json = messageJson(**edited, uploads_.get());
        announcer_.announce(access->channel.id, "MessageUpdated", json);
        return Response::json(json);
    }

    // The author, or whoever moderates messages in the channel.
    HandlerResult remove(Request& request) const {
        // Plain open() is used, so authors who may no longer send messages in the channel can
        // still delete their own.
        auto access = gate_.open(request);
        if (!access) return std::unexpected(access.error());
        auto message = target(request, access->channel.id);
        if (!message) return std::unexpected(message.error());
        if (message->authorId != request.callerId() && !access->may("ManageMessages"))
            return std::unexpected(notYours());
        auto deleted = messages_->markDeleted(access->channel.id, message->id);
        if (!deleted) return std::unexpected(storageFailed(deleted.error()));
        // When two deletions overlap, the one that finds nothing left to mark answers 404 and
        // stops before the event.
        if (!*deleted) return std::unexpected(messageNotFound());  // deleted meanwhile
        // The event carries only the two ids, as strings, and none of the deleted content.
        announcer_.announce(access->channel.id, "MessageDeleted",
                            {{"channelId", http::idToString(access->channel.id)},
                             {"messageId", http::idToString(message->id)}});
        return Response::noContent();
    }

  private:
    // Loads the message named in the path, looking it up together with the channel the gate
    // admitted. A malformed id gets the same 404 as a missing message.
    std::expected<MessageRow, ApiError> target(const Request& request, std::int64_t channelId) const {
        const auto messageId = http::idFromString(request.pathParam("messageId"));
        if (!messageId) return std::unexpected(messageNotFound());
        auto found = messages_->find(channelId, *messageId);
        if (!found) return std::unexpected(storageFailed(found.error()));
        if (!*found) return std::unexpected(messageNotFound());
        return std::move(**found);
    }

    std::shared_ptr<MessageRepository> messages_;
    ChannelGate gate_;
    MessageAnnouncer announcer_;
    std::shared_ptr<storage::UploadService> uploads_;
};

}  // namespace

void registerEditRoutes(app::AppContext& context, const MessageDomain& domain) {
    // Both handlers share this object, and their copies of the pointer keep it alive.
    auto routes = std::make_shared<EditRoutes>(domain);
    context.router.add(verb::verb::patch, "/api/channels/:channelId/messages/:messageId",
                       [routes](Request& r) { return routes->edit(r); });
    context.router.add(verb::verb::delete_, "/api/channels/:channelId/messages/:messageId",
                       [routes](Request& r) { return routes->remove(r); });
}

}  // namespace parlune::service::messages
