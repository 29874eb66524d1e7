/*
 * Changes a user's seat and reports the change under one mutex. join handles arrivals and
 * switches; the other entry points end a seat through vacateIf, each with its own test of which
 * seat it means.
 */
#include "voice/voice_roster.h"

namespace parlune::service::voice {

Seat VoiceRoster::join(const VoiceRoom& room, const VoiceParticipant& participant) {
    const std::lock_guard lock(mutex_);
    auto [seat, previous] = presence_->take(room, participant);
    // Told of repeated joins too, as they carry a new admission.
    if (observer_) observer_->seated(seat);
    const bool switched = !previous || !(previous->room == room);
    // On a switch the end of the old seat is told before the arrival, though the store already
    // holds the new one.
    if (previous && switched) endedLocked(*previous);
    if (switched) announcer_.joined(seat);
    return seat;
}

bool VoiceRoster::leave(std::int64_t userId, const VoiceRoom& room) {
    return vacateIf(userId, [&room](const Seat& seat) { return seat.room == room; });
}

void VoiceRoster::expire(std::int64_t userId, std::uint64_t admission) {
    vacateIf(userId, [admission](const Seat& seat) { return seat.admission == admission; });
}

void VoiceRoster::removeFromServer(std::int64_t serverId, std::int64_t userId) {
    vacateIf(userId, [serverId](const Seat& seat) {
        return seat.room.scope == RoomScope::channel && seat.room.serverId == serverId;
    });
}

void VoiceRoster::removeFromConversation(std::int64_t conversationId, std::int64_t userId) {
    leave(userId, VoiceRoom::conversation(conversationId));
}

bool VoiceRoster::vacateIf(std::int64_t userId, const std::function<bool(const Seat&)>& applies) {
    const std::lock_guard lock(mutex_);
    // No other roster call can replace the seat between this look and the removal.
    const auto seat = presence_->seatOf(userId);
    if (!seat || !applies(*seat)) return false;
    presence_->vacate(userId);
    if (observer_) observer_->vacated(userId);
    endedLocked(*seat);
    return true;
}

void VoiceRoster::endedLocked(const Seat& seat) {
    announcer_.left(seat);
    if (seatEnded_) seatEnded_(seat);
}

}  // namespace parlune::service::voice
