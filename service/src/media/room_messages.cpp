// Rooms, and the messages that go to everyone in one.
#include "media/media_service.h"

namespace parlune::service::media {

// The version rises before info() copies it, so a participant last sent as version 3 goes out as
// 4. Call this after the change to its tracks is made.
void MediaService::announce(const std::shared_ptr<Participant>& participant) {
    ++participant->version;
    livekit::SignalResponse update;
    *update.mutable_update()->add_participants() = participant->info(livekit::ParticipantInfo::ACTIVE);
    sendToOthers(*participant, update);
}

void MediaService::sendToOthers(const Participant& participant, const livekit::SignalResponse& response) {
    for (const auto& other : participant.room->participants) {
        // Compared by address, so the reference must be to the listed object itself, not a copy.
        if (other.get() != &participant) other->connection->send(response);
    }
}

void MediaService::sendToRoom(const Room& room, const livekit::SignalResponse& response) {
    for (const auto& participant : room.participants) participant->connection->send(response);
}

std::shared_ptr<Room> MediaService::roomFor(const std::string& name) {
    // For a new name this inserts a null pointer, which the reference then fills in place.
    auto& room = rooms_[name];
    if (!room) {
        room = std::make_shared<Room>();
        room->name = name;
        room->sid = newSid("RM_");
        room->createdAt = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    }
    return room;
}

void MediaService::forgetRoomIfEmpty(const std::shared_ptr<Room>& room) {
    // A pending join may already hold this room without being listed in it.
    if (!room->participants.empty() || room->pendingJoins > 0) return;
    const auto found = rooms_.find(room->name);
    // The name may by now belong to a newer room, which must stay.
    if (found != rooms_.end() && found->second == room) rooms_.erase(found);
}

}  // namespace parlune::service::media
