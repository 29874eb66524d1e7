#pragma once

// Checks an access token for the parts of the service that read it themselves (the hub's negotiate and
// WebSocket requests, which may carry it as the `access_token` query value instead of a header).

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "http/api_error.h"

namespace parlune::service::auth {

struct VerifiedAccess {
    std::string userId;
    std::string sessionId;
    // When the token stops being accepted; none for a token that never expires.
    std::optional<std::chrono::system_clock::time_point> expiresAt = std::nullopt;
};

class AccessVerifier {
  public:
    virtual ~AccessVerifier() = default;
    // The signed-in user of a bearer token, or the 401 to answer (missing, malformed, forged, expired,
    // or its session signed out).
    [[nodiscard]] virtual std::expected<VerifiedAccess, http::ApiError> verify(
        std::string_view token) const = 0;
};

}  // namespace parlune::service::auth
