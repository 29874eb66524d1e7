#pragma once

// The conversation routes, grouped by what they serve; conversations_domain.cpp wires them.

#include <expected>
#include <memory>

#include "app/app_context.h"
#include "conversations/contact_rules.h"
#include "conversations/conversation_announcer.h"
#include "conversations/conversation_message_repository.h"
#include "conversations/conversation_repository.h"
#include "http/api_error.h"
#include "http/request.h"

namespace parlune::service::conversations {

struct ConversationDomain {
    std::shared_ptr<ConversationRepository> conversations;
    std::shared_ptr<ConversationMessageRepository> messages;
    std::shared_ptr<const ContactRules> contacts;
    std::shared_ptr<const ConversationAnnouncer> announcer;
};

// The conversation of the path (":conversationId") when the caller is one of its members.
std::expected<ConversationRow, http::ApiError> openForCaller(ConversationRepository& conversations,
                                                             const http::Request& request);

// GET /api/conversations and /api/conversations/:conversationId, POST /api/conversations/direct/:userId
// and /api/conversations/group, POST /api/conversations/:conversationId/members, PATCH
// /api/conversations/:conversationId. Each change reaches every member, old and new, as
// ConversationUpdated.
void registerConversationRoutes(app::AppContext& context, const ConversationDomain& domain);
// GET /api/conversations/:conversationId/messages and .../messages/:messageId/context, POST .../messages,
// PATCH and DELETE .../messages/:messageId.
void registerMessageRoutes(app::AppContext& context, const ConversationDomain& domain);

}  // namespace parlune::service::conversations
