#pragma once

// The timings and limits of hub connections. The defaults are those of the running service; tests and
// benchmarks shorten the intervals.

#include <chrono>
#include <cstddef>

#include "hub/keep_alive.h"

namespace parlune::service::hub {

// Frames waiting for one connection. A client that lets more pile up cannot keep up and is dropped, so a
// slow reader never makes the service hold memory for it without bound.
inline constexpr std::size_t kMaxQueuedFrames = 1024;

// How long a closing connection gets to take its last frames and answer the WebSocket close.
inline constexpr std::chrono::seconds kCloseTimeout{5};

struct HubOptions {
    KeepAliveTiming keepAlive;
    std::chrono::steady_clock::duration handshakeTimeout = kHandshakeTimeout;
    std::chrono::steady_clock::duration closeTimeout = kCloseTimeout;
    std::size_t maxQueuedFrames = kMaxQueuedFrames;
};

}  // namespace parlune::service::hub
