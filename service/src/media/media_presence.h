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

// Provided in the service registry by the media domain when the embedded media path runs. The voice
// domain sets the callbacks while the app assembles.
struct MediaPresence {
    MediaPresenceEvents events;
};

}  // namespace parlune::service::media
