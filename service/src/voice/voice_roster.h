#pragma once

// The one place voice presence changes: every join, leave and removal goes through here, so each
// change is announced once and in the order it happened. Other domains find it in the service registry
// (a member who loses a server loses their seat there; a server mute can ask where someone is).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "voice/voice_announcer.h"
#include "voice/voice_presence.h"

namespace parlune::service::voice {

// Hears of every seat taken and given up, for following the seats' media connections.
class SeatObserver {
  public:
    virtual ~SeatObserver() = default;
    virtual void seated(const Seat& seat) = 0;
    virtual void vacated(std::int64_t userId) = 0;
};

class VoiceRoster {
  public:
    VoiceRoster(std::shared_ptr<VoicePresence> presence, VoiceAnnouncer announcer)
        : presence_(std::move(presence)), announcer_(std::move(announcer)) {}

    using SeatEnded = std::function<void(const Seat& seat)>;

    // Assembly time only.
    void observeWith(std::shared_ptr<SeatObserver> observer) { observer_ = std::move(observer); }
    // Hears of every seat that ends, whatever ended it: a leave, a removal, an expiry, a switch to another
    // room. Called under the roster's lock, so in order with the joins before and after. Assembly time only.
    void onSeatEnded(SeatEnded listener) { seatEnded_ = std::move(listener); }

    // Seats the user in `room`, leaving the room they were in first (a switch). Joining the room one is
    // in announces nothing and makes a new admission.
    Seat join(const VoiceRoom& room, const VoiceParticipant& participant);
    // False when the user was not in that room.
    bool leave(std::int64_t userId, const VoiceRoom& room);
    // Ends the seat of this admission only; a later join of the same user stays.
    void expire(std::int64_t userId, std::uint64_t admission);
    // Takes the user out of any room of the server, or out of the conversation's call (lost access).
    void removeFromServer(std::int64_t serverId, std::int64_t userId);
    void removeFromConversation(std::int64_t conversationId, std::int64_t userId);

    [[nodiscard]] std::optional<Seat> seatOf(std::int64_t userId) const { return presence_->seatOf(userId); }
    [[nodiscard]] const VoicePresence& presence() const { return *presence_; }

  private:
    // Under the lock: vacates the user's seat when `applies` says so, and announces it.
    bool vacateIf(std::int64_t userId, const std::function<bool(const Seat&)>& applies);
    // Under the lock: tells of a seat that ended.
    void endedLocked(const Seat& seat);

    std::shared_ptr<VoicePresence> presence_;
    VoiceAnnouncer announcer_;
    std::shared_ptr<SeatObserver> observer_;
    SeatEnded seatEnded_;
    std::mutex mutex_;  // one change at a time, announced before the next
};

}  // namespace parlune::service::voice
