#pragma once

// What the embedded media service runs with: its limits and waits. Kept apart from the service itself so
// that what assembles the domain (main, the tests) does not parse the service's internals and the large
// generated LiveKit headers they bring.

#include <chrono>
#include <cstddef>

namespace parlune::service::media {

struct SignalLimits {
    std::size_t maxMessageBytes = std::size_t{64} * 1024;  // an offer with many tracks stays far below
    std::chrono::seconds pingInterval{5};
    std::chrono::seconds pingTimeout{15};  // the client pings every interval; silence this long ends it
};

struct SupervisorTimings {
    std::chrono::milliseconds requestTimeout{10'000};
    std::chrono::milliseconds firstRestartPause{500};
    std::chrono::milliseconds longestRestartPause{30'000};
    // A Janus that ran this long before it was lost counts as healthy: the pauses start over.
    std::chrono::milliseconds healthyRun{60'000};
};

struct MediaOptions {
    SignalLimits signal;
    SupervisorTimings janus;
    std::size_t maxParticipantsPerRoom = 50;
    std::size_t maxTracksPerParticipant = 8;
    std::chrono::milliseconds joinTimeout{20'000};    // for Janus to start when a join finds none
    std::chrono::milliseconds answerTimeout{15'000};  // for a client to answer a subscriber offer
    // VideoRoom's voice activity detection, in packets and dBov (0 loudest, 127 silent).
    int audioActivePackets = 25;
    int audioLevelAverage = 55;
    // A participant's connection counts as poor from Janus's report of packet loss until this long passes
    // without another.
    std::chrono::milliseconds poorQualityHold{10'000};
};

}  // namespace parlune::service::media
