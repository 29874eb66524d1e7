/*
 * Checks the two per-user limits on uploads: sessions open at once and bytes announced per time
 * window. Each reserve call passes user, key, size, current time and expiry as plain numbers, so
 * the tests step through time without a clock. A refusal carries its reason and how long to wait.
 */
#include <gtest/gtest.h>

#include "storage/upload_allowance.h"

namespace parlune::service::storage {
namespace {

using Reason = UploadRefusal::Reason;
using std::chrono::seconds;

TEST(StorageUploadAllowance, LimitsTheSessionsOneUserHasOpen) {
    // Two open sessions at most; the 0 leaves the announced bytes unlimited.
    UploadAllowance allowance({2, 0, seconds(3600)});
    ASSERT_TRUE(allowance.reserve(1, "k1", 10, 100, 1000));
    ASSERT_TRUE(allowance.reserve(1, "k2", 10, 100, 1100));
    const auto refused = allowance.reserve(1, "k3", 10, 200, 1200);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::TooManyOpenSessions);
    // k1 expires at 1000 and it is 200 now, hence 800.
    EXPECT_EQ(refused.error().retryAfter, seconds(800)) << "until the first one expires";
    EXPECT_TRUE(allowance.reserve(2, "m1", 10, 200, 1200)) << "other users are not affected";

    allowance.settle("k1");  // its upload arrived
    EXPECT_TRUE(allowance.reserve(1, "k3", 10, 200, 1200));
    EXPECT_FALSE(allowance.reserve(1, "k4", 10, 300, 1300));
    // k2 expires at 1100, and that very second already counts as expired.
    EXPECT_TRUE(allowance.reserve(1, "k4", 10, 1100, 2000)) << "k2 expired unused";
}

TEST(StorageUploadAllowance, LimitsTheBytesOneUserAnnouncesPerWindow) {
    UploadAllowance allowance({0, 100, seconds(3600)});
    ASSERT_TRUE(allowance.reserve(1, "k1", 60, 1000, 1900));
    allowance.settle("k1");  // a finished upload still counts against the window
    // 60 + 41 is over 100, while 40 still fits below. The window opened at 1000 and ends at 4600,
    // 3100 seconds from 1500.
    const auto refused = allowance.reserve(1, "k2", 41, 1500, 2400);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::WindowUsedUp);
    EXPECT_EQ(refused.error().retryAfter, seconds(3100)) << "until the window ends";
    EXPECT_TRUE(allowance.reserve(1, "k2", 40, 1500, 2400));
    EXPECT_FALSE(allowance.reserve(1, "k3", 1, 4599, 5500));
    EXPECT_TRUE(allowance.reserve(1, "k3", 100, 4600, 5500)) << "a new window";
}

}  // namespace
}  // namespace parlune::service::storage
