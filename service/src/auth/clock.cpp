/*
 * Supplies the real time sources; the returned functions read the standard clocks anew on each
 * call.
 */
#include "auth/clock.h"

namespace parlune::service::auth {

WallClock systemWallClock() {
    return [] { return std::chrono::system_clock::now(); };
}

MonotonicClock steadyMonotonicClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

}  // namespace parlune::service::auth
