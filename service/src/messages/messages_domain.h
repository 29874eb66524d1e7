#pragma once

#include "app/app_context.h"

namespace parlune::service::messages {

// Channel messages: history and context pages, sending with files, editing and deleting (announced on
// the hub), bots' slash commands, and each member's read state per channel and per server. Registers after
// the servers domain, whose channel access it asks.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::messages
