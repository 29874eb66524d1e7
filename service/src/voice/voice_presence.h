#pragma once

// Who is in which voice room: one room per user at most. The store knows nothing of events or
// permissions; the roster (voice_roster.h) decides and announces. Kept in memory: presence lives as long
// as the media connections it describes, so a restart rightly forgets it. Several service instances
// would share it through another implementation of this interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "voice/voice_room.h"

namespace parlune::service::voice {

// A user's place in a room. Every join makes a new admission, even into the room the user is in, so a
// late decision about an earlier one (an expiry) can tell it no longer applies.
struct Seat {
    VoiceRoom room;
    VoiceParticipant participant;
    std::uint64_t admission = 0;
};

class VoicePresence {
  public:
    virtual ~VoicePresence() = default;

    // Puts the user into `room` with a new admission and answers the seat they had before, if any. A
    // user who was in the room already keeps their place in its order.
    virtual std::pair<Seat, std::optional<Seat>> take(const VoiceRoom& room,
                                                      const VoiceParticipant& participant) = 0;
    // Takes the user out of their room; nothing when they were in none.
    virtual std::optional<Seat> vacate(std::int64_t userId) = 0;

    [[nodiscard]] virtual std::optional<Seat> seatOf(std::int64_t userId) const = 0;
    // In the order they came in.
    [[nodiscard]] virtual std::vector<VoiceParticipant> participants(const VoiceRoom& room) const = 0;
    // The server's channel rooms that hold anyone.
    [[nodiscard]] virtual std::vector<std::pair<VoiceRoom, std::vector<VoiceParticipant>>> channelsOf(
        std::int64_t serverId) const = 0;
};

// Thread-safe.
std::unique_ptr<VoicePresence> makeInMemoryVoicePresence();

}  // namespace parlune::service::voice
