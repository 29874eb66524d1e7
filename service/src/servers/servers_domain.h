#pragma once

#include "app/app_context.h"

namespace parlune::service::servers {

// Servers and their memberships: GET/POST /api/servers, GET /api/servers/:serverId, what a member loads
// with a server (bundle routes), and who may join a server's or a channel's hub group.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::servers
