#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "app/app_context.h"

namespace parlune::service::seed {

// The bots the service answers for, as members of the demo server with their slash commands. Bots
// cannot sign in: their password hash is no hash at all, so no password ever matches it.
std::expected<void, std::string> seedBots(app::AppContext& context, std::int64_t serverId);

}  // namespace parlune::service::seed
