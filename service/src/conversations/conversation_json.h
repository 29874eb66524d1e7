#pragma once

#include <boost/json/object.hpp>

#include "conversations/conversation_repository.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::conversations {

// The ConversationSummary the client reads: id, type, name, members, lastMessage, lastMessageAt,
// updatedAt.
boost::json::object summaryJson(const ConversationRow& conversation, const app::ServiceRegistry& services);

// The ConversationMessage: a channel Message's members with conversationId in place of channelId.
// Files, reactions, polls, link previews, pins and forwarding do not exist in conversations yet, so
// they answer empty.
boost::json::object conversationMessageJson(const ConversationMessageRow& message);

}  // namespace parlune::service::conversations
