/*
 * Builds the JSON objects the client reads from repository rows, without querying the repository
 * itself. A message object nests its quoted reply, its attachments and its invoker, each made by a
 * helper of its own. Ids are written as text, since a reader that holds JSON numbers as doubles
 * loses exactness above 2^53. Missing optional values become null, so the keys are present in
 * every answer.
 */
#include "messages/message_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"

namespace parlune::service::messages {
namespace {

boost::json::value invokerJson(const std::optional<InvokerRow>& invoker) {
    // Null rather than an empty object, so a client can test the key itself.
    if (!invoker) return nullptr;
    return boost::json::object{
        {"userId", http::idToString(invoker->userId)},
        {"username", invoker->username},
        {"displayName", invoker->displayName},
    };
}

// Keeps the order of the rows. The upload service is borrowed for the call and may be null, in
// which case the url is an empty string while the file's other details are still given. Each call
// asks for new URLs, so the same message built twice may carry different ones.
boost::json::array attachmentsJson(const std::vector<AttachmentRow>& attachments,
                                   const storage::UploadService* uploads) {
    boost::json::array answer;
    answer.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        answer.emplace_back(boost::json::object{
            {"id", http::idToString(attachment.id)},
            {"fileName", attachment.fileName},
            {"contentType", attachment.contentType},
            {"sizeBytes", attachment.sizeBytes},
            {"url",
             uploads ? uploads->accessUrl(attachment.objectKey, kAttachmentUrlLifetime) : std::string()},
            {"isImage", attachment.isImage},
        });
    }
    return answer;
}

}  // namespace

// Author details stay even when the quoted message is deleted; only its text is blanked, with
// isDeleted telling that apart from a message that had no text.
boost::json::value replyJson(const std::optional<ReplyRow>& reply) {
    if (!reply) return nullptr;
    return boost::json::object{
        {"authorId", http::idToString(reply->authorId)},
        {"authorDisplayName", reply->authorDisplayName},
        {"authorAvatarUrl", http::nullableText(reply->authorAvatarUrl)},
        // What was deleted is not quoted any more.
        {"content", reply->deleted ? std::string() : reply->content},
        {"isDeleted", reply->deleted},
    };
}

boost::json::object messageJson(const MessageRow& message, const storage::UploadService* uploads) {
    return {
        {"id", http::idToString(message.id)},
        {"channelId", http::idToString(message.channelId)},
        {"authorId", http::idToString(message.authorId)},
        {"authorUsername", message.authorUsername},
        {"authorDisplayName", message.authorDisplayName},
        {"authorAvatarUrl", http::nullableText(message.authorAvatarUrl)},
        {"content", message.content},
        {"createdAt", message.createdAt},
        {"editedAt", http::nullableText(message.editedAt)},
        {"pinnedAt", http::nullableText(message.pinnedAt)},
        {"isDeleted", message.deleted},
        {"replyTo", replyJson(message.replyTo)},
        {"forwardedFrom", nullptr},
        {"attachments", attachmentsJson(message.attachments, uploads)},
        {"reactions", boost::json::array{}},
        {"poll", nullptr},
        {"linkPreview", nullptr},
        {"invokedBy", invokerJson(message.invokedBy)},
    };
}

// Joins two independent rows: the marker says how far the member has read, the unread row what
// lies beyond. A member without a marker can still have unread messages, for example a count of 3
// with a first unread id while both lastRead values are null.
boost::json::object readStateJson(std::int64_t channelId, const std::optional<ReadMarkerRow>& marker,
                                  const UnreadRow& unread) {
    return {
        {"channelId", http::idToString(channelId)},
        {"unreadCount", unread.count},
        {"firstUnreadAt", http::nullableText(unread.firstCreatedAt)},
        {"firstUnreadMessageId", http::nullableId(unread.firstMessageId)},
        {"lastReadAt", marker ? http::nullableText(marker->lastReadAt) : boost::json::value(nullptr)},
        {"lastReadMessageId",
         marker ? http::nullableId(marker->lastReadMessageId) : boost::json::value(nullptr)},
    };
}

}  // namespace parlune::service::messages
