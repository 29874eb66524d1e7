#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

// The media connection reports come from the test, as the embedded media service would send them.
class VoiceStalePresence : public VoiceFixture {
  protected:
    VoiceStalePresence() : VoiceFixture(fastOptions()) {}

    void connected(const std::string& room, const Person& who) { media().events.connected(room, who.id); }
    void disconnected(const std::string& room, const std::string& identity) {
        media().events.disconnected(room, identity);
    }
    bool seatEnds() {
        return eventually([this] { return voiceState(owner_).empty(); });
    }
    // Longer than both waits of the fixture's options.
    static void outlastTheWaits() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
};

TEST_F(VoiceStalePresence, AdmissionWithoutAConnectionEndsWithItsEvent) {
    auto ownerHub = hubOf(owner_);
    ASSERT_TRUE(ownerHub);
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    // Reports about another room, another user or no user at all keep nothing alive.
    connected("channel:" + lounge_, member_);
    connected("channel:" + voice_, stranger_);
    media().events.connected("channel:" + voice_, "not-an-id");
    disconnected("channel:" + voice_, "not-an-id");

    ASSERT_TRUE(seatEnds());
    // The answer that shows the seat gone may come before the hub has passed its event on.
    std::vector<json::value> events;
    ASSERT_TRUE(eventually([&] {
        auto arrived = named(ownerHub->eventsSoFar(), "VoiceStateChanged");
        events.insert(events.end(), arrived.begin(), arrived.end());
        return events.size() >= 2;
    }));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[1].at("action"), "left");
    EXPECT_EQ(events[1].at("userId"), json::value(member_.id));
}

TEST_F(VoiceStalePresence, ALiveConnectionKeepsTheSeatUntilItEnds) {
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    connected("channel:" + voice_, member_);
    outlastTheWaits();
    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {member_.id}}}));

    disconnected("channel:" + voice_, member_.id);
    EXPECT_TRUE(seatEnds());
}

TEST_F(VoiceStalePresence, AReloadComesBackWithinTheGrace) {
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    connected("channel:" + voice_, member_);
    // The page goes and comes back: its new connection arrives after the old one ended...
    disconnected("channel:" + voice_, member_.id);
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    connected("channel:" + voice_, member_);
    outlastTheWaits();
    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {member_.id}}}));

    // ...or before it: the join again keeps the connection that is still open.
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    connected("channel:" + voice_, member_);
    disconnected("channel:" + voice_, member_.id);
    outlastTheWaits();
    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {member_.id}}}));

    disconnected("channel:" + voice_, member_.id);
    EXPECT_TRUE(seatEnds());
}

TEST_F(VoiceStalePresence, TheRoomLeftBehindEndsNothing) {
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    connected("channel:" + voice_, member_);
    ASSERT_EQ(joinChannel(member_, lounge_).status, 200U);
    connected("channel:" + lounge_, member_);
    // The old room's connection closes after the switch.
    disconnected("channel:" + voice_, member_.id);
    outlastTheWaits();
    EXPECT_EQ(voiceState(owner_), (Rooms{{lounge_, {member_.id}}}));

    // A leave ends the watch too: a join after it is watched afresh.
    ASSERT_EQ(call(verb::post, member_, "/api/channels/" + lounge_ + "/voice/leave").status, 204U);
    ASSERT_EQ(joinChannel(member_, lounge_).status, 200U);
    EXPECT_TRUE(seatEnds()) << "no connection came for the new admission";
}

}  // namespace
}  // namespace parlune::service::testkit
