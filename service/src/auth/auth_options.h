#pragma once

#include <chrono>
#include <cstddef>

#include "auth/clock.h"
#include "auth/passwords.h"
#include "auth/rate_limiter.h"
#include "auth/refresh_family.h"
#include "config/config.h"

namespace parlune::service::auth {

// What the auth domain lets a caller choose. The service takes the limits from its settings; tests pick
// a cheap password hash, tighter limits and a clock they move.
struct AuthOptions {
    static constexpr config::SignInLimits kServiceLimits{};

    // The service's settings for the limits, on the defaults for everything else.
    static AuthOptions fromSettings(const config::SignInLimits& limits);

    PasswordHashCost passwordCost = PasswordHashCost::interactive();
    RateLimitPolicy loginPerAccountAndAddress{kServiceLimits.failuresPerAccount, std::chrono::minutes(15)};
    RateLimitPolicy loginPerAddress{kServiceLimits.failuresPerAddress, std::chrono::minutes(15)};
    RateLimitPolicy registrationsPerAddress{kServiceLimits.registrationsPerAddress, std::chrono::hours(1)};
    unsigned passwordThreads = kServiceLimits.passwordThreads;
    std::size_t passwordQueue = kServiceLimits.passwordQueue;
    // Long enough to switch from the browser to the desktop application, short enough to be useless
    // once it has leaked.
    std::chrono::seconds handoffLifetime{2 * 60};
    std::chrono::seconds refreshTokenLifetime = RefreshTokenRotation::kDefaultLifetime;
    WallClock wallClock = systemWallClock();
    MonotonicClock monotonicClock = steadyMonotonicClock();
};

inline AuthOptions AuthOptions::fromSettings(const config::SignInLimits& limits) {
    AuthOptions options;
    options.loginPerAccountAndAddress.maxEvents = limits.failuresPerAccount;
    options.loginPerAddress.maxEvents = limits.failuresPerAddress;
    options.registrationsPerAddress.maxEvents = limits.registrationsPerAddress;
    options.passwordThreads = limits.passwordThreads;
    options.passwordQueue = limits.passwordQueue;
    return options;
}

}  // namespace parlune::service::auth
