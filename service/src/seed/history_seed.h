#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "app/app_context.h"

namespace parlune::service::seed {

// Weeks of conversation in the demo server's "general" channel and a short recent exchange in
// "random", all dated before the members joined, so a first start shows history and nothing unread.
// `userIds` are the demo people in order (deniz, ada, mert). Deterministic: every start writes the same
// texts in the same order.
std::expected<void, std::string> seedHistory(app::AppContext& context, std::int64_t serverId,
                                             std::span<const std::int64_t> userIds);

}  // namespace parlune::service::seed
