#pragma once

#include <chrono>
#include <functional>

namespace parlune::service::auth {

// Injected time sources, so that expiry and windows can be tested without sleeping.
using WallClock = std::function<std::chrono::system_clock::time_point()>;
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

WallClock systemWallClock();
MonotonicClock steadyMonotonicClock();

}  // namespace parlune::service::auth
