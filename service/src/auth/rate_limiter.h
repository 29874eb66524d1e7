#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "auth/clock.h"

namespace parlune::service::auth {

struct RateLimitPolicy {
    std::uint32_t maxFailures = 5;  // 0 turns limiting off
    std::chrono::seconds window{15 * 60};
};

// Counts failures per key over a sliding window. Once a key has `maxFailures` failures inside the
// window it is refused until the oldest of them leaves the window. Thread-safe.
class FailureRateLimiter {
  public:
    // Keys above this count are swept of stale entries, so sprayed keys cannot grow memory without bound.
    static constexpr std::size_t kSweepThreshold = 10000;

    explicit FailureRateLimiter(RateLimitPolicy policy, MonotonicClock clock = steadyMonotonicClock());

    // Ok, or the whole seconds (at least 1) until the next attempt may be made.
    std::expected<void, std::chrono::seconds> check(std::string_view key) const;
    void recordFailure(std::string_view key);
    void reset(std::string_view key);

    const RateLimitPolicy& policy() const { return policy_; }

  private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void dropExpired(std::deque<TimePoint>& failures, TimePoint now) const;
    void sweep(TimePoint now);

    RateLimitPolicy policy_;
    MonotonicClock clock_;
    mutable std::mutex mutex_;
    // Only the newest `maxFailures` failures of a key matter, so no list grows past that.
    mutable std::unordered_map<std::string, std::deque<TimePoint>> failures_;
};

// Failed sign-ins, limited per identifier (guessing one account's password) and per client address
// (trying many accounts from one place).
class LoginRateLimiter {
  public:
    static constexpr RateLimitPolicy kDefaultIdentifierPolicy{5, std::chrono::minutes(15)};
    static constexpr RateLimitPolicy kDefaultAddressPolicy{20, std::chrono::minutes(15)};

    explicit LoginRateLimiter(RateLimitPolicy perIdentifier = kDefaultIdentifierPolicy,
                              RateLimitPolicy perAddress = kDefaultAddressPolicy,
                              const MonotonicClock& clock = steadyMonotonicClock());

    // `identifier` must already be normalised (lower case) so that case variants share one count.
    std::expected<void, std::chrono::seconds> check(std::string_view identifier,
                                                    std::string_view address) const;
    void recordFailure(std::string_view identifier, std::string_view address);
    // Clears the identifier's count only: a success with one's own account must not reset the count of
    // an address that is trying others.
    void recordSuccess(std::string_view identifier);

  private:
    FailureRateLimiter byIdentifier_;
    FailureRateLimiter byAddress_;
};

}  // namespace parlune::service::auth
