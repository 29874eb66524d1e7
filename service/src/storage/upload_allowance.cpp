/*
 * Keeps, per user, the open upload sessions and the bytes declared in the current window. reserve
 * checks both limits and records the session, settle closes it when its upload arrives, and
 * forgetIdle drops users with nothing left to remember. ownerOfKey_ leads from a key back to its
 * user, so it must change together with the open lists; the public methods hold mutex_ throughout.
 */
#include "storage/upload_allowance.h"

#include <algorithm>

namespace parlune::service::storage {

namespace {

std::chrono::seconds atLeastOneSecond(std::int64_t seconds) {
    return std::chrono::seconds(std::max<std::int64_t>(1, seconds));
}

}  // namespace

// The caller holds mutex_. A session whose expiresAt equals now is already gone, and its key
// leaves ownerOfKey_ in the same step.
void UploadAllowance::dropExpired(Owner& owner, std::int64_t now) {
    std::erase_if(owner.open, [&](const OpenSession& session) {
        if (session.expiresAt > now) return false;
        ownerOfKey_.erase(session.key);
        return true;
    });
}

std::expected<void, UploadRefusal> UploadAllowance::reserve(std::int64_t ownerId, const std::string& key,
                                                            std::uint64_t bytes, std::int64_t now,
                                                            std::int64_t expiresAt) {
    const std::scoped_lock lock(mutex_);
    Owner& owner = owners_[ownerId];
    dropExpired(owner, now);
    // A zero byte count also covers an owner created just above, whose windowStart of 0 means
    // nothing yet.
    if (owner.bytesInWindow == 0 || now >= owner.windowStart + limits_.window.count()) {
        owner.windowStart = now;
        owner.bytesInWindow = 0;
    }
    if (limits_.maxOpenSessions > 0 && owner.open.size() >= limits_.maxOpenSessions) {
        // The list cannot be empty here, since its size has reached a limit above 0. With expiries
        // at 150 and 200 and now at 100, the caller is told to wait 50 seconds.
        const auto firstToExpire = std::ranges::min(owner.open, {}, &OpenSession::expiresAt).expiresAt;
        return std::unexpected(
            UploadRefusal{UploadRefusal::Reason::TooManyOpenSessions, atLeastOneSecond(firstToExpire - now)});
    }
    // Compares with what is left instead of adding, so a huge bytes value cannot wrap around: with
    // a limit of 100 and 70 used, 30 passes and 31 is refused.
    if (limits_.maxBytesPerWindow > 0 &&
        bytes > limits_.maxBytesPerWindow - std::min(owner.bytesInWindow, limits_.maxBytesPerWindow)) {
        return std::unexpected(
            UploadRefusal{UploadRefusal::Reason::WindowUsedUp,
                          atLeastOneSecond(owner.windowStart + limits_.window.count() - now)});
    }
    owner.bytesInWindow += bytes;
    owner.open.push_back({key, expiresAt});
    ownerOfKey_[key] = ownerId;
    return {};
}

// Only the open slot is given back; the declared bytes stay charged until the window ends.
void UploadAllowance::settle(std::string_view key) {
    const std::scoped_lock lock(mutex_);
    const auto found = ownerOfKey_.find(std::string(key));
    if (found == ownerOfKey_.end()) return;
    const auto owner = owners_.find(found->second);
    if (owner != owners_.end()) {
        std::erase_if(owner->second.open, [&](const OpenSession& session) { return session.key == key; });
    }
    ownerOfKey_.erase(found);
}

void UploadAllowance::forgetIdle(std::int64_t now) {
    const std::scoped_lock lock(mutex_);
    for (auto it = owners_.begin(); it != owners_.end();) {
        Owner& owner = it->second;
        dropExpired(owner, now);
        // A user whose window still runs is kept even without sessions, as forgetting them would
        // reset the bytes already charged.
        const bool idle = owner.open.empty() && now >= owner.windowStart + limits_.window.count();
        it = idle ? owners_.erase(it) : std::next(it);
    }
}

}  // namespace parlune::service::storage
