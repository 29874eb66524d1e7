#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "auth/auth_options.h"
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
    SlidingWindowLimiter limiter({3, seconds(60)}, time.clock());

    limiter.record("alex");  // t = 0
    time.advance(seconds(10));
    limiter.record("alex");  // t = 10
    EXPECT_TRUE(limiter.check("alex"));
    time.advance(seconds(10));
    limiter.record("alex");  // t = 20: third failure inside the window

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

    limiter.record("alex");  // t = 60: failures at 10, 20, 60
    ASSERT_FALSE(limiter.check("alex"));
    EXPECT_EQ(limiter.check("alex").error(), seconds(10));
}

TEST(AuthRateLimiter, ResetClearsTheCount) {
    ManualClock time;
    SlidingWindowLimiter limiter({2, seconds(60)}, time.clock());
    limiter.record("alex");
    limiter.record("alex");
    ASSERT_FALSE(limiter.check("alex"));
    limiter.reset("alex");
    EXPECT_TRUE(limiter.check("alex"));
    limiter.record("alex");
    EXPECT_TRUE(limiter.check("alex"));
}

TEST(AuthRateLimiter, ZeroFailuresTurnsLimitingOff) {
    SlidingWindowLimiter limiter({0, seconds(60)});
    for (int i = 0; i < 10; ++i) limiter.record("alex");
    EXPECT_TRUE(limiter.check("alex"));
}

TEST(AuthRateLimiter, LoginLimitsPerAccountAndAddressAndPerAddress) {
    ManualClock time;
    LoginRateLimiter limiter({2, seconds(60)}, {3, seconds(120)}, time.clock());

    // Two wrong passwords for one account from one address stop that pair only: the owner elsewhere and
    // other accounts from that address still get through.
    limiter.recordFailure("alex", "10.0.0.1");
    limiter.recordFailure("alex", "10.0.0.1");
    ASSERT_FALSE(limiter.check("alex", "10.0.0.1"));
    EXPECT_EQ(limiter.check("alex", "10.0.0.1").error(), seconds(60));
    EXPECT_TRUE(limiter.check("alex", "10.0.0.2"));
    EXPECT_TRUE(limiter.check("sam", "10.0.0.1"));

    // A third failure from the address stops the address for every account, for the longer wait.
    limiter.recordFailure("sam", "10.0.0.1");
    ASSERT_FALSE(limiter.check("kim", "10.0.0.1"));
    EXPECT_EQ(limiter.check("alex", "10.0.0.1").error(), seconds(120));
    EXPECT_TRUE(limiter.check("alex", "10.0.0.2"));

    // Signing in clears the pair, not the address.
    limiter.recordFailure("alex", "10.0.0.2");
    limiter.recordFailure("alex", "10.0.0.2");
    ASSERT_FALSE(limiter.check("alex", "10.0.0.2"));
    limiter.recordSuccess("alex", "10.0.0.2");
    EXPECT_TRUE(limiter.check("alex", "10.0.0.2"));
    EXPECT_FALSE(limiter.check("alex", "10.0.0.1"));
}

TEST(AuthRateLimiter, DefaultsAreFivePerAccountAndAddressAndThirtyPerAddressPerFifteenMinutes) {
    ManualClock time;
    const AuthOptions defaults;
    LoginRateLimiter limiter(defaults.loginPerAccountAndAddress, defaults.loginPerAddress, time.clock());
    for (int i = 0; i < 4; ++i) limiter.recordFailure("alex", "a");
    EXPECT_TRUE(limiter.check("alex", "a"));
    limiter.recordFailure("alex", "a");
    ASSERT_FALSE(limiter.check("alex", "a"));
    EXPECT_EQ(limiter.check("alex", "a").error(), seconds(15 * 60));
    EXPECT_TRUE(limiter.check("alex", "b"));
    for (int i = 0; i < 24; ++i) limiter.recordFailure("user" + std::to_string(i), "a");
    EXPECT_TRUE(limiter.check("nobody", "a"));
    limiter.recordFailure("user-last", "a");
    EXPECT_FALSE(limiter.check("nobody", "a"));
}

TEST(AuthRateLimiter, TheTableStaysBounded) {
    ManualClock time;
    SlidingWindowLimiter limiter({2, seconds(60)}, time.clock(), 3);

    // Keys whose events have all left the window go at the next event.
    limiter.record("old");
    time.advance(seconds(61));
    limiter.record("a");
    EXPECT_EQ(limiter.size(), 1U);

    // Full of live keys, the one idle longest makes room; a key counted again is not idle.
    limiter.record("a");  // refused from now on
    time.advance(seconds(1));
    limiter.record("b");
    limiter.record("c");
    limiter.record("a");
    limiter.record("d");  // "b" goes
    EXPECT_EQ(limiter.size(), 3U);
    EXPECT_FALSE(limiter.check("a"));
    limiter.record("b");  // counts from zero again
    EXPECT_TRUE(limiter.check("b"));
    EXPECT_EQ(limiter.size(), 3U);
}

TEST(AuthRateLimiter, ConsumeCountsOnlyWhatItAllows) {
    ManualClock time;
    SlidingWindowLimiter limiter({3, seconds(60)}, time.clock());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.consume("10.0.0.1"));
    const auto refused = limiter.consume("10.0.0.1");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), seconds(60));
    time.advance(seconds(60));  // the refusal itself did not count
    EXPECT_TRUE(limiter.consume("10.0.0.1"));
    EXPECT_TRUE(limiter.consume("10.0.0.2"));
}

TEST(AuthRateLimiter, AddressKeysGroupOneIpv6HostsWholeNetwork) {
    const struct {
        const char* address;
        const char* key;
    } cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:bbbb:cccc:dddd:eeee", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::ffff:203.0.113.7", "203.0.113.7"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) EXPECT_EQ(addressKey(c.address), c.key) << c.address;
}

TEST(AuthRateLimiter, ConcurrentEventsAreAllCounted) {
    SlidingWindowLimiter limiter({1000, seconds(600)});
    std::vector<std::jthread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&limiter] {
            for (int i = 0; i < 250; ++i) limiter.record("alex");
        });
    }
    threads.clear();
    EXPECT_FALSE(limiter.check("alex"));
}

TEST(AuthRateLimiter, ConcurrentConsumersNeverPassTheLimit) {
    SlidingWindowLimiter limiter({100, seconds(600)});
    std::atomic<int> allowed = 0;
    std::vector<std::jthread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) allowed += limiter.consume("10.0.0.1") ? 1 : 0;
        });
    }
    threads.clear();
    EXPECT_EQ(allowed.load(), 100);
}

}  // namespace
}  // namespace parlune::service::auth
