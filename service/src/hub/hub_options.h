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

// Hub sockets one user may hold at once, over all tabs and devices. Negotiated connections waiting for
// their socket get the same share, so one account cannot fill the table every user negotiates through.
inline constexpr std::size_t kMaxConnectionsPerUser = 32;

// How often an open connection asks whether its session is still signed in and its account still
// allowed. Revoking a session through the API closes its connections at once; this catches what changes
// elsewhere, such as a ban written straight into the store or a session ended by a reused refresh token.
inline constexpr std::chrono::seconds kAccessRecheckInterval{60};

struct HubOptions {
    KeepAliveTiming keepAlive;
    std::chrono::steady_clock::duration handshakeTimeout = kHandshakeTimeout;
    std::chrono::steady_clock::duration closeTimeout = kCloseTimeout;
    std::size_t maxQueuedFrames = kMaxQueuedFrames;
    std::size_t maxConnectionsPerUser = kMaxConnectionsPerUser;
    std::chrono::steady_clock::duration accessRecheckInterval = kAccessRecheckInterval;
};

}  // namespace parlune::service::hub
