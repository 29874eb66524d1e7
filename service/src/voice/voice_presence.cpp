/*
 * Keeps two views of the same seating under one mutex: seats_ gives each user's single seat,
 * rooms_ gives each room's user ids in order of arrival. take and vacate change both views before
 * they release the lock, so a reader does not meet a listed id without a seat. participants and
 * channelsOf walk rooms_ for the order and look each person up in seats_. What the methods answer
 * are copies, which later changes leave as they are.
 */
#include "voice/voice_presence.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace parlune::service::voice {
namespace {

class InMemoryVoicePresence final : public VoicePresence {
  public:
    std::pair<Seat, std::optional<Seat>> take(const VoiceRoom& room,
                                              const VoiceParticipant& participant) override {
        const std::lock_guard lock(mutex_);
        std::optional<Seat> previous;
        if (auto found = seats_.find(participant.userId); found != seats_.end()) {
            previous = found->second;
            if (!(previous->room == room)) removeFromOrder(previous->room, participant.userId);
        }
        // A repeated join of the same room skips this, so the id stays in the list once and keeps
        // its position; the seat below is replaced all the same, with fresh participant details.
        if (!previous || !(previous->room == room)) rooms_[keyOf(room)].push_back(participant.userId);
        // One counter serves all users and is raised before use, so the first admission is 1 and
        // the default 0 belongs to no seat taken here.
        Seat seat{room, participant, ++lastAdmission_};
        seats_[participant.userId] = seat;
        return {std::move(seat), std::move(previous)};
    }

    std::optional<Seat> vacate(std::int64_t userId) override {
        const std::lock_guard lock(mutex_);
        const auto found = seats_.find(userId);
        if (found == seats_.end()) return std::nullopt;
        // Moved out before the erase, which ends the life of the map entry; the room is still
        // needed for the order list.
        Seat seat = std::move(found->second);
        seats_.erase(found);
        removeFromOrder(seat.room, userId);
        return seat;
    }

    std::optional<Seat> seatOf(std::int64_t userId) const override {
        const std::lock_guard lock(mutex_);
        const auto found = seats_.find(userId);
        if (found == seats_.end()) return std::nullopt;
        return found->second;
    }

    std::vector<VoiceParticipant> participants(const VoiceRoom& room) const override {
        const std::lock_guard lock(mutex_);
        const auto found = rooms_.find(keyOf(room));
        return found == rooms_.end() ? std::vector<VoiceParticipant>{} : participantsLocked(found->second);
    }

    std::vector<std::pair<VoiceRoom, std::vector<VoiceParticipant>>> channelsOf(
        std::int64_t serverId) const override {
        const std::lock_guard lock(mutex_);
        std::vector<std::pair<VoiceRoom, std::vector<VoiceParticipant>>> channels;
        for (const auto& [key, order] : rooms_) {
            // The key holds no server id, so the room is read from the first member's seat. at()
            // would throw for a listed id without a seat.
            const auto& room = seats_.at(order.front()).room;
            if (room.scope == RoomScope::channel && room.serverId == serverId)
                channels.emplace_back(room, participantsLocked(order));
        }
        return channels;
    }

  private:
    using RoomKey = std::pair<RoomScope, std::int64_t>;
    static RoomKey keyOf(const VoiceRoom& room) { return {room.scope, room.id}; }

    // Rooms that become empty are dropped, so every listed room has a first member.
    void removeFromOrder(const VoiceRoom& room, std::int64_t userId) {
        const auto found = rooms_.find(keyOf(room));
        if (found == rooms_.end()) return;
        std::erase(found->second, userId);
        if (found->second.empty()) rooms_.erase(found);
    }

    std::vector<VoiceParticipant> participantsLocked(const std::vector<std::int64_t>& order) const {
        std::vector<VoiceParticipant> participants;
        participants.reserve(order.size());
        for (const auto userId : order) participants.push_back(seats_.at(userId).participant);
        return participants;
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::int64_t, Seat> seats_;
    std::map<RoomKey, std::vector<std::int64_t>> rooms_;  // user ids in the order they came in
    std::uint64_t lastAdmission_ = 0;
};

}  // namespace

std::unique_ptr<VoicePresence> makeInMemoryVoicePresence() {
    return std::make_unique<InMemoryVoicePresence>();
}

}  // namespace parlune::service::voice
