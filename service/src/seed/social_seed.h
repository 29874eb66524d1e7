#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "app/app_context.h"

namespace parlune::service::seed {

// The demo's social side, for the demo accounts in order (deniz, ada, mert): deniz and ada are friends
// with a direct conversation that holds a short exchange, mert has asked deniz to be friends, and deniz has
// two notifications.
std::expected<void, std::string> seedSocial(app::AppContext& context, std::span<const std::int64_t> userIds);

}  // namespace parlune::service::seed
