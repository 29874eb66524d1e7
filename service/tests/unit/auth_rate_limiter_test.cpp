#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "auth/rate_limiter.h"

namespace parlune::service::auth {
namespace {

using std::chrono::seconds;

class ManualClock {
  public:
    MonotonicClock clock() {
        return [now = now_] { return *now; };
    }
    void advance(std::chrono::steady_clock::duration by) { *now_ += by; }

  private:
    std::shared_ptr<std::chrono::steady_clock::time_point> now_ =
        std::make_shared<std::chrono::steady_clock::time_point>(
            std::chrono::steady_clock::time_point(seconds(1000)));
};

TEST(AuthRateLimiter, BlocksAfterTheLimitUntilTheOldestFailureLeavesTheWindow) {
    ManualClock time;
    FailureRateLimiter limiter({3, seconds(60)}, time.clock());

    limiter.recordFailure("alex");  // t = 0
    time.advance(seconds(10));
    limiter.recordFailure("alex");  // t = 10
    EXPECT_TRUE(limiter.check("alex"));
    time.advance(seconds(10));
    limiter.recordFailure("alex");  // t = 20: third failure inside the window

    const auto blocked = limiter.check("alex");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), seconds(40));  // the failure at t = 0 leaves at t = 60
    EXPECT_TRUE(limiter.check("sam"));        // other keys are unaffected

    time.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(limiter.check("alex").error(), seconds(40));  // 39.5 s left: partial seconds round up
    time.advance(std::chrono::milliseconds(39'000));
    ASSERT_FALSE(limiter.check("alex"));
    EXPECT_EQ(limiter.check("alex").error(), seconds(1));  // never zero while refused
    time.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(limiter.check("alex"));  // sliding: one failure left, two still count

    limiter.recordFailure("alex");  // t = 60: failures at 10, 20, 60
    ASSERT_FALSE(limiter.check("alex"));
    EXPECT_EQ(limiter.check("alex").error(), seconds(10));
}

TEST(AuthRateLimiter, ResetClearsTheCount) {
    ManualClock time;
    FailureRateLimiter limiter({2, seconds(60)}, time.clock());
    limiter.recordFailure("alex");
    limiter.recordFailure("alex");
    ASSERT_FALSE(limiter.check("alex"));
    limiter.reset("alex");
    EXPECT_TRUE(limiter.check("alex"));
    limiter.recordFailure("alex");
    EXPECT_TRUE(limiter.check("alex"));
}

TEST(AuthRateLimiter, ZeroFailuresTurnsLimitingOff) {
    FailureRateLimiter limiter({0, seconds(60)});
    for (int i = 0; i < 10; ++i) limiter.recordFailure("alex");
    EXPECT_TRUE(limiter.check("alex"));
}

TEST(AuthRateLimiter, LoginLimitsPerIdentifierAndPerAddress) {
    ManualClock time;
    LoginRateLimiter limiter({2, seconds(60)}, {3, seconds(120)}, time.clock());

    // Two wrong passwords for one account lock that account only.
    limiter.recordFailure("alex", "10.0.0.1");
    limiter.recordFailure("alex", "10.0.0.1");
    ASSERT_FALSE(limiter.check("alex", "10.0.0.2"));
    EXPECT_EQ(limiter.check("alex", "10.0.0.2").error(), seconds(60));
    EXPECT_TRUE(limiter.check("sam", "10.0.0.1"));

    // A third failure from the address locks the address for every account, for the longer wait.
    limiter.recordFailure("sam", "10.0.0.1");
    ASSERT_FALSE(limiter.check("kim", "10.0.0.1"));
    EXPECT_EQ(limiter.check("alex", "10.0.0.1").error(), seconds(120));

    // Signing in to one's own account clears that account, not the address.
    limiter.recordSuccess("alex");
    EXPECT_TRUE(limiter.check("alex", "10.0.0.2"));
    EXPECT_FALSE(limiter.check("alex", "10.0.0.1"));
}

TEST(AuthRateLimiter, DefaultsAreFiveAndTwentyPerFifteenMinutes) {
    ManualClock time;
    LoginRateLimiter limiter(LoginRateLimiter::kDefaultIdentifierPolicy,
                             LoginRateLimiter::kDefaultAddressPolicy, time.clock());
    for (int i = 0; i < 4; ++i) limiter.recordFailure("alex", "a");
    EXPECT_TRUE(limiter.check("alex", "b"));
    limiter.recordFailure("alex", "a");
    ASSERT_FALSE(limiter.check("alex", "b"));
    EXPECT_EQ(limiter.check("alex", "b").error(), seconds(15 * 60));
    for (int i = 0; i < 15; ++i) limiter.recordFailure("user" + std::to_string(i), "a");
    EXPECT_FALSE(limiter.check("nobody", "a"));
}

TEST(AuthRateLimiter, ConcurrentFailuresAreAllCounted) {
    FailureRateLimiter limiter({1000, seconds(600)});
    std::vector<std::jthread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&limiter] {
            for (int i = 0; i < 250; ++i) limiter.recordFailure("alex");
        });
    }
    threads.clear();
    EXPECT_FALSE(limiter.check("alex"));
}

}  // namespace
}  // namespace parlune::service::auth
