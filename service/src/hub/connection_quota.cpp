/*
 * Counts the sockets each user holds and hands out a Slot for each admitted one. The slot's
 * destructor gives the place back through release, so callers never decrement by hand.
 */
#include "hub/connection_quota.h"

#include <utility>

namespace parlune::service::hub {

// Nulling the source's pointer leaves one owner, so a moved slot is released once.
ConnectionQuota::Slot::Slot(Slot&& other) noexcept
    : quota_(std::exchange(other.quota_, nullptr)), userId_(std::move(other.userId_)) {}

ConnectionQuota::Slot::~Slot() {
    if (quota_ != nullptr) quota_->release(userId_);
}

std::optional<ConnectionQuota::Slot> ConnectionQuota::tryAcquire(const std::string& userId) {
    const std::scoped_lock lock(mutex_);
    std::size_t& held = held_[userId];
    if (held >= perUser_) {
        // Reached only with a limit of zero, where the lookup above has just inserted an entry
        // nobody would release.
        if (held == 0) held_.erase(userId);
        return std::nullopt;
    }
    ++held;
    return Slot(*this, userId);
}

bool ConnectionQuota::isFull(const std::string& userId) const {
    const std::scoped_lock lock(mutex_);
    const auto found = held_.find(userId);
    return (found == held_.end() ? 0 : found->second) >= perUser_;
}

void ConnectionQuota::release(const std::string& userId) {
    const std::scoped_lock lock(mutex_);
    const auto found = held_.find(userId);
    if (found == held_.end()) return;
    if (--found->second == 0) held_.erase(found);
}

}  // namespace parlune::service::hub
