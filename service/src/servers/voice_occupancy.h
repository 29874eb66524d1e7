#pragma once

// Who is in each voice channel, for the voice-state snapshot of the server bundle. The voice domain
// registers after this one and provides it through the service registry; it is looked up when the
// snapshot is asked for, and until it is provided every voice channel is empty.

#include <boost/json/array.hpp>
#include <cstdint>
#include <map>

namespace parlune::service::servers {

class VoiceOccupancy {
  public:
    virtual ~VoiceOccupancy() = default;
    // The server's voice channels that hold anyone, each with its people as the room lists show them
    // ({userId, displayName, avatarUrl}), in the order they came in.
    [[nodiscard]] virtual std::map<std::int64_t, boost::json::array> occupants(
        std::int64_t serverId) const = 0;
};

}  // namespace parlune::service::servers
