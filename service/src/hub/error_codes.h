#pragma once

#include <string_view>

namespace parlune::service::hub::error_code {

// Too many negotiated connections wait for their WebSocket; the client retries.
inline constexpr std::string_view kBusy = "hub.busy";
// The user already holds, or waits for, as many connections as one user may have.
inline constexpr std::string_view kTooManyConnections = "hub.too_many_connections";
// The service is stopping; the client reconnects to the next one.
inline constexpr std::string_view kShuttingDown = "hub.shutting_down";

}  // namespace parlune::service::hub::error_code
