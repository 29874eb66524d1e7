#pragma once

// Keep-alive timing matched to the defaults of the @microsoft/signalr client: it drops a connection that
// hears nothing for 30 s and pings every 15 s itself.

#include <chrono>
#include <string_view>

namespace parlune::service::hub {

// The server pings when it has sent nothing for this long.
inline constexpr std::chrono::seconds kKeepAliveInterval{15};
// The server closes a connection that has sent nothing (not even a ping) for this long.
inline constexpr std::chrono::seconds kClientTimeout{30};
// A WebSocket that does not complete the handshake in this time is closed.
inline constexpr std::chrono::seconds kHandshakeTimeout{15};

inline constexpr std::string_view kClientTimeoutError =
    "Server timeout elapsed without receiving a message from the client.";

enum class KeepAliveAction {
    None,
    SendPing,
    Close,
};

struct KeepAliveDecision {
    KeepAliveAction action = KeepAliveAction::None;
    // When to decide again (after a ping is sent, with the send time updated).
    std::chrono::steady_clock::time_point nextCheck;
};

// The two intervals; tests shorten them.
struct KeepAliveTiming {
    std::chrono::steady_clock::duration keepAliveInterval = kKeepAliveInterval;
    std::chrono::steady_clock::duration clientTimeout = kClientTimeout;
};

// `lastReceived` is the arrival of the client's last message of any kind, `lastSent` the last frame the
// server sent. A silent client is closed before anything else is considered.
KeepAliveDecision decideKeepAlive(std::chrono::steady_clock::time_point now,
                                  std::chrono::steady_clock::time_point lastReceived,
                                  std::chrono::steady_clock::time_point lastSent,
                                  const KeepAliveTiming& timing = {});

}  // namespace parlune::service::hub
