#include "conversations/conversation_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"

namespace parlune::service::conversations {

boost::json::object summaryJson(const ConversationRow& conversation, const app::ServiceRegistry& services) {
    boost::json::array members;
    members.reserve(conversation.members.size());
    for (const auto& member : conversation.members) {
        auto json = users::personJson(member.person, services);
        json["isOwner"] = member.isOwner;
        members.emplace_back(std::move(json));
    }
    return {
        {"id", http::idToString(conversation.id)},
        {"type", conversation.type == ConversationType::group ? "group" : "direct"},
        {"name", http::nullableText(conversation.name)},
        {"members", std::move(members)},
        // Conversation messages are not stored yet, so there is no last one to show.
        {"lastMessage", nullptr},
        {"lastMessageAt", http::nullableText(conversation.lastMessageAt)},
        {"updatedAt", conversation.updatedAt},
    };
}

}  // namespace parlune::service::conversations
