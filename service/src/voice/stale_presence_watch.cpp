/*
 * Keeps an entry for each seated user and gives up the seat when no media connection backs it for
 * too long. Seating starts a wait for the first connection, a connection cancels it, and the end
 * of the last one starts another. A wait that runs out removes the entry and hands user and
 * admission to the expire callback. One mutex guards the entries.
 */
#include "voice/stale_presence_watch.h"

#include "http/json_util.h"

namespace parlune::service::voice {
namespace {

// The pointer is weak, so a timer whose wait has already finished is simply gone and there is
// nothing to cancel.
void cancel(const std::weak_ptr<boost::asio::steady_timer>& timer) {
    if (auto pending = timer.lock()) pending->cancel();
}

}  // namespace

void StalePresenceWatch::seated(const Seat& seat) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return;
    auto& watched = watched_[seat.participant.userId];
    const auto room = seat.room.name();
    // Joining the room again (a reload) keeps the connection that may still be open to it.
    if (watched.room != room) watched.connections = 0;
    watched.room = room;
    watched.admission = seat.admission;
    // Cancelling cannot recall a wait that has already completed and is queued to run; the new
    // epoch makes that one return without effect.
    ++watched.epoch;
    cancel(watched.timer);
    if (watched.connections == 0) armLocked(seat.participant.userId, watched, timeouts_.connectLimit);
}

void StalePresenceWatch::vacated(std::int64_t userId) {
    const std::lock_guard lock(mutex_);
    const auto found = watched_.find(userId);
    if (found == watched_.end()) return;
    cancel(found->second.timer);
    watched_.erase(found);
}

void StalePresenceWatch::connected(const std::string& room, const std::string& identity) {
    const auto userId = http::idFromString(identity);
    const std::lock_guard lock(mutex_);
    auto* watched = findLocked(room, userId);
    if (watched == nullptr) return;  // not seated there: nothing to keep alive
    ++watched->connections;
    ++watched->epoch;
    cancel(watched->timer);
}

void StalePresenceWatch::disconnected(const std::string& room, const std::string& identity) {
    const auto userId = http::idFromString(identity);
    const std::lock_guard lock(mutex_);
    auto* watched = findLocked(room, userId);
    if (watched == nullptr || watched->connections == 0) return;
    ++watched->epoch;
    // With two connections open, the first to end leaves 1 and starts nothing; the second leaves 0
    // and starts the grace period.
    if (--watched->connections == 0) armLocked(*userId, *watched, timeouts_.reconnectGrace);
}

void StalePresenceWatch::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    for (const auto& [userId, watched] : watched_) cancel(watched.timer);
    watched_.clear();
}

void StalePresenceWatch::armLocked(std::int64_t userId, Watched& watched, std::chrono::milliseconds after) {
    cancel(watched.timer);
    auto timer = std::make_shared<boost::asio::steady_timer>(io_, after);
    watched.timer = timer;
    // The handler holds the timer and the watch, so both live until the wait completes or is
    // cancelled.
    timer->async_wait([self = shared_from_this(), timer, userId,
                       epoch = watched.epoch](const boost::system::error_code& error) {
        if (!error) self->waited(userId, epoch);
    });
}

void StalePresenceWatch::waited(std::int64_t userId, std::uint64_t epoch) {
    std::uint64_t admission = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto found = watched_.find(userId);
        if (found == watched_.end() || found->second.epoch != epoch || found->second.connections > 0) return;
        admission = found->second.admission;
        watched_.erase(found);
    }
    // Called after the lock is released: ending the seat can lead the roster back into this watch,
    // which would then block on its own mutex.
    expire_(userId, admission);
}

StalePresenceWatch::Watched* StalePresenceWatch::findLocked(const std::string& room,
                                                            std::optional<std::int64_t> userId) {
    if (stopped_ || !userId) return nullptr;
    const auto found = watched_.find(*userId);
    return found == watched_.end() || found->second.room != room ? nullptr : &found->second;
}

}  // namespace parlune::service::voice
