#pragma once

#include <chrono>

#include "auth/clock.h"
#include "auth/passwords.h"
#include "auth/rate_limiter.h"
#include "auth/refresh_family.h"

namespace parlune::service::auth {

// What the auth domain lets a caller choose. The service runs on the defaults; tests pick a cheap
// password hash, tighter limits and a clock they move.
struct AuthOptions {
    PasswordHashCost passwordCost = PasswordHashCost::interactive();
    RateLimitPolicy loginPerIdentifier = LoginRateLimiter::kDefaultIdentifierPolicy;
    RateLimitPolicy loginPerAddress = LoginRateLimiter::kDefaultAddressPolicy;
    // Long enough to switch from the browser to the desktop application, short enough to be useless
    // once it has leaked.
    std::chrono::seconds handoffLifetime{2 * 60};
    std::chrono::seconds refreshTokenLifetime = RefreshTokenRotation::kDefaultLifetime;
    WallClock wallClock = systemWallClock();
    MonotonicClock monotonicClock = steadyMonotonicClock();
};

}  // namespace parlune::service::auth
