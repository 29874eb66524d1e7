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
    const auto t0 = std::chrono::steady_clock::time_point{} + seconds(1000);
    struct Case {
        const char* name;
        seconds sinceReceived;
        seconds sinceSent;
        hub::KeepAliveAction action;
        seconds nextCheckIn;
    };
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

}  // namespace
