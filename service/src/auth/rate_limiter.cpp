/*
 * Limits events per key over a sliding window and builds the sign-in limits from two such
 * limiters. Each limiter keeps a table of recent event times and a list of its keys ordered by
 * newest event, both guarded by one mutex and changed together. Recording an event first drops
 * expired keys from the front of the list, then moves the counted key to its back. Sign-in checks
 * only read the counts; the caller reports the outcome afterwards.
 */
#include "auth/rate_limiter.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace parlune::service::auth {

SlidingWindowLimiter::SlidingWindowLimiter(RateLimitPolicy policy, MonotonicClock clock, std::size_t maxKeys)
    : policy_(policy), clock_(std::move(clock)), maxKeys_(std::max<std::size_t>(1, maxKeys)) {}

// With 5 events per 900 s and events at 0, 10, 20, 30 and 40 s, a call at 100 s finds five live
// ones and answers 800 s. At exactly 900 s the first no longer counts and the key is allowed.
std::optional<std::chrono::seconds> SlidingWindowLimiter::waitFor(const Entry& entry, TimePoint now) const {
    const auto& events = entry.events;
    const auto live = std::ranges::count_if(events, [&](TimePoint at) { return at + policy_.window > now; });
    // Past this line the list holds at least `maxEvents` times, so counting back from its end
    // stays in range. The callers have already turned away a limit of 0, which would read the end
    // itself.
    if (static_cast<std::size_t>(live) < policy_.maxEvents) return std::nullopt;
    // Allowed again once the oldest of the newest `maxEvents` events leaves the window.
    const TimePoint freed = *(events.end() - static_cast<std::ptrdiff_t>(policy_.maxEvents)) + policy_.window;
    // Rounded up, since a caller returning after a truncated wait would be refused again: 1.2 s
    // becomes 2.
    return std::max(std::chrono::ceil<std::chrono::seconds>(freed - now), std::chrono::seconds(1));
}

std::expected<void, std::chrono::seconds> SlidingWindowLimiter::check(std::string_view key) const {
    if (policy_.maxEvents == 0) return {};
    const TimePoint now = clock_();
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(std::string(key));
    if (found == entries_.end()) return {};
    if (const auto wait = waitFor(found->second, now)) return std::unexpected(*wait);
    return {};
}

void SlidingWindowLimiter::record(std::string_view key) {
    if (policy_.maxEvents == 0) return;
    const TimePoint now = clock_();
    const std::lock_guard lock(mutex_);
    recordLocked(key, now);
}

std::expected<void, std::chrono::seconds> SlidingWindowLimiter::consume(std::string_view key) {
    if (policy_.maxEvents == 0) return {};
    const TimePoint now = clock_();
    const std::lock_guard lock(mutex_);
    // The lock is held from this lookup through recordLocked(), which is what makes the check and
    // the count one step.
    if (const auto found = entries_.find(std::string(key)); found != entries_.end()) {
        if (const auto wait = waitFor(found->second, now)) return std::unexpected(*wait);
    }
    recordLocked(key, now);
    return {};
}

void SlidingWindowLimiter::recordLocked(std::string_view key, TimePoint now) {
    // Must run before the lookup below: it may erase this very key's expired entry, which would
    // leave `entry` dangling.
    dropIdle(now);
    auto [entry, inserted] = entries_.try_emplace(std::string(key));
    // The new key joins idleOrder_ only after the eviction, so the front is always another key. As
    // maxKeys_ is at least 1, a table over its limit has one.
    if (inserted) {
        // Full of live keys: the one idle longest goes, never the one being counted.
        if (entries_.size() > maxKeys_) forget(entries_.find(*idleOrder_.front()));
        entry->second.idlePosition = idleOrder_.insert(idleOrder_.end(), &entry->first);
    } else {
        // splice moves the node without invalidating idlePosition.
        idleOrder_.splice(idleOrder_.end(), idleOrder_, entry->second.idlePosition);
    }
    auto& events = entry->second.events;
    // The exact opposite of the live test in waitFor(): an event aged exactly one window is gone
    // in both.
    std::erase_if(events, [&](TimePoint at) { return at + policy_.window <= now; });
    events.push_back(now);
    // Each call adds one time, so removing one is enough to keep the limit.
    if (events.size() > policy_.maxEvents) events.erase(events.begin());
}

void SlidingWindowLimiter::reset(std::string_view key) {
    const std::lock_guard lock(mutex_);
    if (const auto found = entries_.find(std::string(key)); found != entries_.end()) forget(found);
}

std::size_t SlidingWindowLimiter::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

// The list node goes first: its position is stored in the entry, and it points to the key string
// that erasing the entry destroys.
void SlidingWindowLimiter::forget(Table::iterator entry) {
    idleOrder_.erase(entry->second.idlePosition);
    entries_.erase(entry);
}

void SlidingWindowLimiter::dropIdle(TimePoint now) {
    while (!idleOrder_.empty()) {
        const auto entry = entries_.find(*idleOrder_.front());
        // The list is ordered by newest event, so the first live key ends the search. back() is
        // valid because every listed entry has had an event recorded before the lock was released.
        if (entry->second.events.back() + policy_.window > now) return;
        forget(entry);
    }
}

std::string addressKey(std::string_view remoteAddress) {
    namespace ip = boost::asio::ip;
    boost::system::error_code error;
    const auto address = ip::make_address(remoteAddress, error);
    // Text that is not an address is used unchanged as its own key.
    if (error || address.is_v4()) return std::string(remoteAddress);
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // Keeps the first 8 of 16 bytes, the 64-bit network part.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return ip::address_v6(bytes).to_string() + "/64";
}

namespace {

// Addresses never hold a space, so the pair cannot be read two ways.
std::string accountAndAddressKey(std::string_view identifier, std::string_view address) {
    return addressKey(address) + ' ' + std::string(identifier);
}

}  // namespace

LoginRateLimiter::LoginRateLimiter(RateLimitPolicy perAccountAndAddress, RateLimitPolicy perAddress,
                                   const MonotonicClock& clock, std::size_t maxKeys)
    : byAccountAndAddress_(perAccountAndAddress, clock, maxKeys), byAddress_(perAddress, clock, maxKeys) {}

std::expected<void, std::chrono::seconds> LoginRateLimiter::check(std::string_view identifier,
                                                                  std::string_view address) const {
    const auto pairResult = byAccountAndAddress_.check(accountAndAddressKey(identifier, address));
    const auto addressResult = byAddress_.check(addressKey(address));
    if (pairResult && addressResult) return {};
    const std::chrono::seconds pairWait = pairResult ? std::chrono::seconds(0) : pairResult.error();
    const std::chrono::seconds addressWait = addressResult ? std::chrono::seconds(0) : addressResult.error();
    // The longer wait counts: with 30 s and 120 s left, a retry after 30 s would still be refused
    // by the other limit.
    return std::unexpected(std::max(pairWait, addressWait));
}

void LoginRateLimiter::recordFailure(std::string_view identifier, std::string_view address) {
    byAccountAndAddress_.record(accountAndAddressKey(identifier, address));
    byAddress_.record(addressKey(address));
}

void LoginRateLimiter::recordSuccess(std::string_view identifier, std::string_view address) {
    byAccountAndAddress_.reset(accountAndAddressKey(identifier, address));
}

}  // namespace parlune::service::auth
