#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "auth/clock.h"

namespace parlune::service::auth {

struct RateLimitPolicy {
    std::uint32_t maxEvents = 5;  // 0 turns limiting off
    std::chrono::seconds window{15 * 60};
};

// Counts events per key over a sliding window. Once a key has `maxEvents` events inside the window it is
// refused until the oldest of them leaves the window. The table is bounded: a key whose events have all
// left the window is dropped, and when `maxKeys` keys are live the one idle longest makes room, so
// sprayed keys cannot grow memory. Thread-safe.
class SlidingWindowLimiter {
  public:
    static constexpr std::size_t kDefaultMaxKeys = 100'000;

    explicit SlidingWindowLimiter(RateLimitPolicy policy, MonotonicClock clock = steadyMonotonicClock(),
                                  std::size_t maxKeys = kDefaultMaxKeys);

    // Ok, or the whole seconds (at least 1) until the next event may happen.
    std::expected<void, std::chrono::seconds> check(std::string_view key) const;
    void record(std::string_view key);
    // check() and, when allowed, record() in one step, so concurrent requests cannot all pass the check.
    std::expected<void, std::chrono::seconds> consume(std::string_view key);
    void reset(std::string_view key);
    // How many keys the table holds.
    [[nodiscard]] std::size_t size() const;

  private:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Keys in the order of their newest event, oldest first. The keys of an unordered_map keep their
    // address across rehashing, so these point into the table until their entry is erased.
    using IdleOrder = std::list<const std::string*>;
    struct Entry {
        // Oldest first; only the newest `maxEvents` matter, so no list grows past that.
        std::vector<TimePoint> events;
        IdleOrder::iterator idlePosition;
    };
    using Table = std::unordered_map<std::string, Entry>;

    // The wait before `entry` may count another event at `now`; none when it may.
    [[nodiscard]] std::optional<std::chrono::seconds> waitFor(const Entry& entry, TimePoint now) const;
    void recordLocked(std::string_view key, TimePoint now);
    void forget(Table::iterator entry);
    void dropIdle(TimePoint now);

    RateLimitPolicy policy_;
    MonotonicClock clock_;
    std::size_t maxKeys_;
    mutable std::mutex mutex_;
    Table entries_;
    IdleOrder idleOrder_;
};

// The key a client address is limited under. One IPv6 host usually holds a whole /64, so the /64 counts as
// one address; an IPv4 address mapped into IPv6 counts as that IPv4 address.
std::string addressKey(std::string_view remoteAddress);

// Failed sign-ins. The count that stops guessing is kept per account and address: a stranger's wrong
// passwords never lock the owner out from their own address. A higher count per address stops one place
// from trying many accounts.
class LoginRateLimiter {
  public:
    LoginRateLimiter(RateLimitPolicy perAccountAndAddress, RateLimitPolicy perAddress,
                     const MonotonicClock& clock = steadyMonotonicClock(),
                     std::size_t maxKeys = SlidingWindowLimiter::kDefaultMaxKeys);

    // `identifier` must already be normalised (lower case) so that case variants share one count.
    std::expected<void, std::chrono::seconds> check(std::string_view identifier,
                                                    std::string_view address) const;
    void recordFailure(std::string_view identifier, std::string_view address);
    // Clears the count of this account from this address only: a success with one's own account must
    // not reset the count of an address that is trying others.
    void recordSuccess(std::string_view identifier, std::string_view address);

  private:
    SlidingWindowLimiter byAccountAndAddress_;
    SlidingWindowLimiter byAddress_;
};

}  // namespace parlune::service::auth
