/*
 * Serves the two HTTP steps around attachments: opening an upload session before a message is
 * sent, and handing out a short-lived link to a stored file. Each handler first passes the channel
 * gate with the permission it needs, then validates its input, and returns an error as soon as a
 * step fails. The service behind uploads_ may be absent, so both check it before use.
 */
#include <chrono>

#include "http/json_util.h"
#include "messages/attachment_input.h"
#include "messages/message_routes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::HandlerResult;
using http::Request;
using http::Response;

// A link handed out for one look or one download.
constexpr std::chrono::minutes kAccessUrlLifetime{5};

class AttachmentRoutes {
  public:
    explicit AttachmentRoutes(const MessageDomain& domain)
        : messages_(domain.messages), gate_(domain.access), uploads_(domain.uploads) {}

    // The body is validated before storage is checked, so a malformed request gets its own error
    // even without storage. The key prefix is built from the gate's channel and the caller's id,
    // not from the body.
    HandlerResult uploadSession(Request& request) const {
        auto access = gate_.openFor(request, "SendMessages");
        if (!access) return std::unexpected(access.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto upload = storage::UploadRequest::fromJson(*body);
        if (!upload) return std::unexpected(upload.error());
        if (!uploads_) return std::unexpected(storageUnavailable());
        auto session = uploads_->createSession(request.callerId(),
                                               attachmentKeyPrefix(access->channel.id, request.callerId()),
                                               *upload, attachmentUploadRules());
        if (!session) return std::unexpected(session.error());
        return Response::json(session->toJson());
    }

    HandlerResult accessUrl(Request& request) const {
        auto access = gate_.openFor(request, "ReadMessageHistory");
        if (!access) return std::unexpected(access.error());
        const auto messageId = http::idFromString(request.pathParam("messageId"));
        const auto attachmentId = http::idFromString(request.pathParam("attachmentId"));
        // A malformed id gets the same answer as a message that does not exist.
        if (!messageId || !attachmentId) return std::unexpected(messageNotFound());
        // The gate's channel id goes into the lookup along with both ids from the path.
        auto attachment = messages_->findAttachment(access->channel.id, *messageId, *attachmentId);
        if (!attachment) return std::unexpected(storageFailed(attachment.error()));
        // The outer check above covers a failed query; this one covers a query that worked but
        // found nothing.
        if (!*attachment) return std::unexpected(messageNotFound());
        if (!uploads_) return std::unexpected(storageUnavailable());
        return Response::json(
            boost::json::object{{"url", uploads_->accessUrl((*attachment)->objectKey, kAccessUrlLifetime)}});
    }

  private:
    std::shared_ptr<MessageRepository> messages_;
    ChannelGate gate_;
    std::shared_ptr<storage::UploadService> uploads_;
};

}  // namespace

void registerAttachmentRoutes(app::AppContext& context, const MessageDomain& domain) {
    // Both handlers hold the shared pointer, which keeps the object alive after this function
    // returns.
    auto routes = std::make_shared<AttachmentRoutes>(domain);
    context.router.add(verb::verb::post, "/api/channels/:channelId/messages/attachments/upload-session",
                       [routes](Request& r) { return routes->uploadSession(r); });
    context.router.add(verb::verb::get,
                       "/api/channels/:channelId/messages/:messageId/attachments/:attachmentId/access-url",
                       [routes](Request& r) { return routes->accessUrl(r); });
}

}  // namespace parlune::service::messages
