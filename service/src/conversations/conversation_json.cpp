/*
 * Turns conversation and message rows into the JSON that clients receive. summaryJson() describes
 * a conversation with its members and embeds its latest message through conversationMessageJson(),
 * so a message has the same form there as on its own. Ids are written as strings, because a 64-bit
 * number above 2^53 would lose digits in clients that read JSON numbers as doubles.
 */
#include "conversations/conversation_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"
#include "messages/message_json.h"

namespace parlune::service::conversations {

boost::json::object summaryJson(const ConversationRow& conversation, const app::ServiceRegistry& services) {
    boost::json::array members;
    members.reserve(conversation.members.size());
    for (const auto& member : conversation.members) {
        auto json = users::personJson(member.person, services);
        // Ownership belongs to the membership and not to the person, so it is added to the
        // person's JSON here.
        json["isOwner"] = member.isOwner;
        members.emplace_back(std::move(json));
    }
    // Stays null for a conversation without a last message, so the key is present either way.
    boost::json::value lastMessage = nullptr;
    if (conversation.lastMessage) lastMessage = conversationMessageJson(*conversation.lastMessage);
    return {
        {"id", http::idToString(conversation.id)},
        {"type", conversation.type == ConversationType::group ? "group" : "direct"},
        {"name", http::nullableText(conversation.name)},
        {"members", std::move(members)},
        {"lastMessage", std::move(lastMessage)},
        {"lastMessageAt", http::nullableText(conversation.lastMessageAt)},
        {"updatedAt", conversation.updatedAt},
    };
}

// The pin, forward, poll and link preview members are always null here, and attachments and
// reactions always empty arrays, so readers find every key without testing for it.
boost::json::object conversationMessageJson(const ConversationMessageRow& message) {
    return {
        {"id", http::idToString(message.id)},
        {"conversationId", http::idToString(message.conversationId)},
        {"authorId", http::idToString(message.authorId)},
        {"authorUsername", message.authorUsername},
        {"authorDisplayName", message.authorDisplayName},
        {"authorAvatarUrl", http::nullableText(message.authorAvatarUrl)},
        {"content", message.content},
        {"createdAt", message.createdAt},
        {"editedAt", http::nullableText(message.editedAt)},
        {"pinnedAt", nullptr},
        {"isDeleted", message.deleted},
        {"replyTo", messages::replyJson(message.replyTo)},
        {"forwardedFrom", nullptr},
        {"attachments", boost::json::array{}},
        {"reactions", boost::json::array{}},
        {"poll", nullptr},
        {"linkPreview", nullptr},
    };
}

}  // namespace parlune::service::conversations
