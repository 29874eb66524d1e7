#include "auth/rate_limiter.h"

#include <algorithm>
#include <iterator>

namespace parlune::service::auth {

FailureRateLimiter::FailureRateLimiter(RateLimitPolicy policy, MonotonicClock clock)
    : policy_(policy), clock_(std::move(clock)) {}

void FailureRateLimiter::dropExpired(std::deque<TimePoint>& failures, TimePoint now) const {
    while (!failures.empty() && failures.front() + policy_.window <= now) failures.pop_front();
}

std::expected<void, std::chrono::seconds> FailureRateLimiter::check(std::string_view key) const {
    const TimePoint now = clock_();
    const std::lock_guard lock(mutex_);
    const auto found = failures_.find(std::string(key));
    if (found == failures_.end()) return {};
    dropExpired(found->second, now);
    if (found->second.size() < policy_.maxFailures) return {};
    const auto remaining = found->second.front() + policy_.window - now;
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(remaining);
    return std::unexpected(std::max(seconds, std::chrono::seconds(1)));
}

void FailureRateLimiter::recordFailure(std::string_view key) {
    if (policy_.maxFailures == 0) return;
    const TimePoint now = clock_();
    const std::lock_guard lock(mutex_);
    if (failures_.size() >= kSweepThreshold) sweep(now);
    auto& failures = failures_[std::string(key)];
    dropExpired(failures, now);
    failures.push_back(now);
    while (failures.size() > policy_.maxFailures) failures.pop_front();
}

void FailureRateLimiter::reset(std::string_view key) {
    const std::lock_guard lock(mutex_);
    failures_.erase(std::string(key));
}

void FailureRateLimiter::sweep(TimePoint now) {
    for (auto entry = failures_.begin(); entry != failures_.end();) {
        dropExpired(entry->second, now);
        entry = entry->second.empty() ? failures_.erase(entry) : std::next(entry);
    }
}

LoginRateLimiter::LoginRateLimiter(RateLimitPolicy perIdentifier, RateLimitPolicy perAddress,
                                   const MonotonicClock& clock)
    : byIdentifier_(perIdentifier, clock), byAddress_(perAddress, clock) {}

std::expected<void, std::chrono::seconds> LoginRateLimiter::check(std::string_view identifier,
                                                                  std::string_view address) const {
    const auto identifierResult = byIdentifier_.check(identifier);
    const auto addressResult = byAddress_.check(address);
    if (identifierResult && addressResult) return {};
    const std::chrono::seconds identifierWait =
        identifierResult ? std::chrono::seconds(0) : identifierResult.error();
    const std::chrono::seconds addressWait = addressResult ? std::chrono::seconds(0) : addressResult.error();
    return std::unexpected(std::max(identifierWait, addressWait));
}

void LoginRateLimiter::recordFailure(std::string_view identifier, std::string_view address) {
    byIdentifier_.recordFailure(identifier);
    byAddress_.recordFailure(address);
}

void LoginRateLimiter::recordSuccess(std::string_view identifier) {
    byIdentifier_.reset(identifier);
}

}  // namespace parlune::service::auth
