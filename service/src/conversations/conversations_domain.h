#pragma once

#include "app/app_context.h"

namespace parlune::service::conversations {

// Direct and group conversations: GET /api/conversations, GET /api/conversations/:conversationId, and
// who may join a conversation's hub group (its members). Provides the ConversationRepository.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::conversations
