#pragma once

#include "app/app_context.h"
#include "auth/clock.h"

namespace parlune::service::invites {

struct InviteOptions {
    auth::WallClock wallClock = auth::systemWallClock();  // expiry; tests move it
};

// Invite codes: create, list and delete them under /api/servers/:serverId/invites, preview one and join
// its server under /api/invites/:code. Needs the servers domain registered before it; provides the
// invites::InviteRepository.
void registerRoutes(app::AppContext& context);

// The same domain with chosen options.
app::DomainSetup domainWith(InviteOptions options);

}  // namespace parlune::service::invites
