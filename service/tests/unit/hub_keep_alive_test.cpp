/*
 * Checks the function that decides, from the current time and the times of the last receive and
 * send, whether to ping, close or wait, and when to look again. Time is passed in, so no test has
 * to sleep.
 */
#include "hub/keep_alive.h"

#include <gtest/gtest.h>

namespace hub = parlune::service::hub;
using std::chrono::seconds;

namespace {

TEST(HubKeepAlive, ConstantsMatchTheClientDefaults) {
    EXPECT_EQ(hub::kKeepAliveInterval, seconds(15));
    EXPECT_EQ(hub::kClientTimeout, seconds(30));
}

TEST(HubKeepAlive, DecidesPingCloseOrWait) {
    // A fixed point well after the clock's epoch, so subtracting up to 45 seconds stays positive
    // and results do not depend on the real time.
    const auto t0 = std::chrono::steady_clock::time_point{} + seconds(1000);
    struct Case {
        const char* name;
        seconds sinceReceived;
        seconds sinceSent;
        hub::KeepAliveAction action;
        seconds nextCheckIn;
    };
    // The next check is the nearer of the ping and timeout deadlines: with 25 seconds of silence
    // and a ping just sent, the timeout is 5 seconds away and the ping 15, so 5 wins. Both limits
    // are inclusive, and Close beats SendPing when both are due.
    const Case cases[] = {
        {"fresh", seconds(0), seconds(0), hub::KeepAliveAction::None, seconds(15)},
        {"quiet server", seconds(5), seconds(14), hub::KeepAliveAction::None, seconds(1)},
        {"ping due", seconds(5), seconds(15), hub::KeepAliveAction::SendPing, seconds(15)},
        {"ping due, timeout near", seconds(25), seconds(20), hub::KeepAliveAction::SendPing, seconds(5)},
        {"timeout sooner than ping", seconds(28), seconds(10), hub::KeepAliveAction::None, seconds(2)},
        {"silent client", seconds(30), seconds(0), hub::KeepAliveAction::Close, seconds(0)},
        {"silent and quiet", seconds(45), seconds(45), hub::KeepAliveAction::Close, seconds(0)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const auto decision = hub::decideKeepAlive(t0, t0 - item.sinceReceived, t0 - item.sinceSent);
        EXPECT_EQ(decision.action, item.action);
        EXPECT_EQ(decision.nextCheck - t0, item.nextCheckIn);
    }
}

TEST(HubKeepAlive, FollowsTheGivenTiming) {
    using std::chrono::milliseconds;
    const auto t0 = std::chrono::steady_clock::time_point{} + seconds(1000);
    // Ping interval first, then client timeout. Under the default timing neither call below would
    // do more than wait.
    const hub::KeepAliveTiming timing{milliseconds(100), milliseconds(1000)};
    const auto ping = hub::decideKeepAlive(t0, t0 - milliseconds(500), t0 - milliseconds(100), timing);
    EXPECT_EQ(ping.action, hub::KeepAliveAction::SendPing);
    EXPECT_EQ(ping.nextCheck - t0, milliseconds(100));
    const auto close = hub::decideKeepAlive(t0, t0 - milliseconds(1000), t0, timing);
    EXPECT_EQ(close.action, hub::KeepAliveAction::Close);
}

}  // namespace
