#pragma once

// Slow mode: in a channel with an interval, a member waits that long after their last post there (a
// message of their own, or a bot's answer to a command they ran) before posting again. Members who
// moderate the channel's messages, or may change its slow mode, are not slowed down.

#include <chrono>
#include <cstdint>
#include <expected>

#include "http/api_error.h"
#include "messages/message_repository.h"
#include "servers/channel_access.h"

namespace parlune::service::messages {

// 429 with `retryAfterSeconds` (whole seconds, at least 1) while the member must still wait.
std::expected<void, http::ApiError> checkSlowmode(MessageRepository& messages,
                                                  const servers::ChannelAccess& access, std::int64_t userId,
                                                  std::chrono::system_clock::time_point now);

}  // namespace parlune::service::messages
