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

}  // namespace parlune::service::conversations
