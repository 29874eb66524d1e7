#pragma once

#include "app/app_context.h"

namespace parlune::service::conversations {

// Direct and group conversations and their messages: the routes under /api/conversations, who may join
// a conversation's hub group (its members), and who may write to whom. Provides the
// ConversationRepository, the ConversationMessageRepository and the ContactRules. Registers after the
// friends domain.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::conversations
