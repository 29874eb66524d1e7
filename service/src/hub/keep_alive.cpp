/*
 * Turns three timestamps and two intervals into one keep-alive action plus the time of the next
 * check, and keeps no state between calls.
 */
#include "hub/keep_alive.h"

#include <algorithm>

namespace parlune::service::hub {

KeepAliveDecision decideKeepAlive(std::chrono::steady_clock::time_point now,
                                  std::chrono::steady_clock::time_point lastReceived,
                                  std::chrono::steady_clock::time_point lastSent,
                                  const KeepAliveTiming& timing) {
    const auto timeoutAt = lastReceived + timing.clientTimeout;
    if (now >= timeoutAt) return {KeepAliveAction::Close, now};
    const auto pingAt = lastSent + timing.keepAliveInterval;
    if (now >= pingAt) {
        // The client timeout caps the next check: with 15 s and 30 s, pinging 20 s after the last
        // receipt schedules 30 s, not 35 s.
        return {KeepAliveAction::SendPing, std::min(timeoutAt, now + timing.keepAliveInterval)};
    }
    return {KeepAliveAction::None, std::min(timeoutAt, pingAt)};
}

}  // namespace parlune::service::hub
