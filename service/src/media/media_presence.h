#pragma once

#include <functional>
#include <string>

namespace parlune::service::media {

// What the embedded media service tells the rest of the service about who is connected to a room's
// media, so voice presence can follow connections that end without a leave. Rooms are named by the voice
// domain ("channel:<id>", "conversation:<id>"); identities are user ids. Calls arrive on the I/O context.
struct MediaPresenceEvents {
    // A participant's signalling connection joined the room (a resumed connection counts again).
    std::function<void(const std::string& room, const std::string& identity)> connected;
    // Its connection ended: a leave, a closed socket or a missed ping timeout alike. The identity may
    // still hold another connection to the same room (a reload that overlapped).
    std::function<void(const std::string& room, const std::string& identity)> disconnected;
};

// Provided in the service registry by the media domain when the embedded media path runs. Each part is
// set while the app assembles, by the domain named with it; afterwards they are only called, from any
// thread.
struct MediaPresence {
    MediaPresenceEvents events;  // set by the voice domain

    // Set by the voice domain: whether `identity` holds a seat in `room` now. A token outlives its seat,
    // so the media service asks before a connection enters a room. Unset: a valid token is enough.
    std::function<bool(const std::string& room, const std::string& identity)> holdsSeat;

    // Set by the media domain: ends `identity`'s connections to `room` that were made before the call (a
    // seat that ended); one still joining is asked about its seat again as it enters. Returns at once and
    // never calls back into the caller.
    std::function<void(const std::string& room, const std::string& identity)> endConnections;

    [[nodiscard]] bool admits(const std::string& room, const std::string& identity) const {
        return !holdsSeat || holdsSeat(room, identity);
    }
};

}  // namespace parlune::service::media
