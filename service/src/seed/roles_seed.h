#pragma once

// The demo server's roles: a moderators role and a crew role, and a channel only moderators can read.

#include <cstdint>
#include <expected>
#include <string>

#include "app/app_context.h"

namespace parlune::service::seed {

// `moderatorId` gets "Moderators", `crewId` gets "Crew"; the channel "mods" goes into the server's first
// text category.
std::expected<void, std::string> seedDemoRoles(app::AppContext& context, std::int64_t serverId,
                                               std::int64_t moderatorId, std::int64_t crewId);

}  // namespace parlune::service::seed
