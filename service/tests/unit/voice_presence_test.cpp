/*
 * Follows voice presence from three sides: the events sent to hubs, the snapshots read over HTTP
 * and, once a server is deleted, the roster itself. The tests seat users through the join routes
 * and then switch rooms, leave, or take the server away, comparing what each onlooker learns. They
 * depend on a user holding one seat at a time across channels and conversation calls, and on each
 * read of a hub handing over only the events since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice/voice_roster.h"
#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

class VoicePresence : public VoiceFixture {
  protected:
    // Builds the complete payload, so a missing or additional field fails the comparison just as a
    // wrong value does. The order of the keys does not matter, since Boost.JSON compares objects
    // by key.
    json::object channelEvent(std::string_view action, const std::string& channelId, const Person& who,
                              std::string_view name) const {
        return {{"userId", who.id}, {"displayName", name},    {"avatarUrl", nullptr},
                {"action", action}, {"channelId", channelId}, {"serverId", serverId_}};
    }
    // Reading takes the client's whole backlog, so events of other names are dropped here. A test
    // that needs two names from one step has to call eventsSoFar once and filter the result.
    std::vector<json::value> voiceEvents(HubTestClient& client) const {
        return named(client.eventsSoFar(), "VoiceStateChanged");
    }
};

TEST_F(VoicePresence, ChangesReachWhoMaySeeTheRoomAndNobodyElse) {
    const auto lurker = signUp("lurker");
    join(lurker);
    // The lurker is a member who still sees the first voice channel. That separates hiding a
    // single room from being outside the server, which the stranger covers.
    denyInChannel(lounge_, {"ViewChannel"}, lurker);
    auto ownerHub = hubOf(owner_);
    auto memberHub = hubOf(member_);
    auto lurkerHub = hubOf(lurker);
    auto strangerHub = hubOf(stranger_);
    ASSERT_TRUE(ownerHub && memberHub && lurkerHub && strangerHub);

    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    const auto joinedVoice = channelEvent("joined", voice_, member_, "member");
    for (auto* seen : {ownerHub.get(), memberHub.get(), lurkerHub.get()})
        EXPECT_EQ(voiceEvents(*seen), std::vector<json::value>{joinedVoice});
    EXPECT_TRUE(strangerHub->eventsSoFar().empty());

    // Joining the room one is in changes nothing and says nothing.
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    EXPECT_TRUE(voiceEvents(*ownerHub).empty());

    // A switch is a leave, then a join; the lurker cannot see the lounge.
    ASSERT_EQ(joinChannel(member_, lounge_).status, 200U);
    const auto leftVoice = channelEvent("left", voice_, member_, "member");
    const auto joinedLounge = channelEvent("joined", lounge_, member_, "member");
    // The order is part of the check: a client that applies leave before join never shows the
    // member in two rooms.
    EXPECT_EQ(voiceEvents(*ownerHub), (std::vector<json::value>{leftVoice, joinedLounge}));
    EXPECT_EQ(voiceEvents(*lurkerHub), std::vector<json::value>{leftVoice});

    EXPECT_EQ(call(verb::post, member_, "/api/channels/" + lounge_ + "/voice/leave").status, 204U);
    EXPECT_EQ(voiceEvents(*ownerHub),
              std::vector<json::value>{channelEvent("left", lounge_, member_, "member")});
    // A repeated leave, or one for a room one is not in, still succeeds and says nothing.
    EXPECT_EQ(call(verb::post, member_, "/api/channels/" + lounge_ + "/voice/leave").status, 204U);
    EXPECT_EQ(call(verb::post, member_, "/api/channels/" + voice_ + "/voice/leave").status, 204U);
    EXPECT_TRUE(voiceEvents(*ownerHub).empty());
    EXPECT_TRUE(voiceState(owner_).empty());
    expectError(call(verb::post, member_, "/api/channels/bad/voice/leave"), 404, "voice.channel_not_found");
}

TEST_F(VoicePresence, ConversationCallsAreOneRoomAmongTheOthers) {
    const auto group = createGroup(owner_, {member_});
    auto ownerHub = hubOf(owner_);
    auto strangerHub = hubOf(stranger_);
    ASSERT_TRUE(ownerHub && strangerHub);
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    // Discards the events of the channel join, so the next read holds only what entering the call
    // causes.
    ownerHub->eventsSoFar();

    // Into the call from a channel: the channel hears the leave, the conversation the join.
    ASSERT_EQ(joinCall(member_, group).status, 200U);
    const auto events = ownerHub->eventsSoFar();
    EXPECT_EQ(named(events, "VoiceStateChanged"),
              std::vector<json::value>{channelEvent("left", voice_, member_, "member")});
    // A call is identified by conversationId alone, without the channelId and serverId that a
    // channel event carries.
    const json::value joined = json::object{{"userId", member_.id},
                                            {"displayName", "member"},
                                            {"avatarUrl", nullptr},
                                            {"action", "joined"},
                                            {"conversationId", group}};
    EXPECT_EQ(named(events, "ConversationVoiceStateChanged"), std::vector<json::value>{joined});
    EXPECT_TRUE(strangerHub->eventsSoFar().empty());

    const auto listed = call(verb::get, owner_, "/api/conversations/" + group + "/voice/participants");
    ASSERT_EQ(listed.status, 200U) << listed.body;
    EXPECT_EQ(userIds(listed.json()), std::vector<std::string>{member_.id});
    // Entering the call gave up the channel seat, and the call itself does not appear in the
    // server's snapshot.
    EXPECT_TRUE(voiceState(owner_).empty());

    EXPECT_EQ(call(verb::post, member_, "/api/conversations/" + group + "/voice/leave").status, 204U);
    // If no event arrived, at(0) throws and the test fails, rather than reading past the end.
    EXPECT_EQ(named(ownerHub->eventsSoFar(), "ConversationVoiceStateChanged").at(0).at("action"), "left");
    EXPECT_EQ(call(verb::get, owner_, "/api/conversations/" + group + "/voice/participants").body, "[]");
}

TEST_F(VoicePresence, SnapshotShowsTheRoomsEachMemberMaySee) {
    // The owner sits in the room hidden from the member, so the two snapshots must differ by
    // exactly the lounge.
    denyInChannel(lounge_, {"ViewChannel"}, member_);
    ASSERT_EQ(joinChannel(owner_, lounge_).status, 200U);
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);

    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {member_.id}}, {lounge_, {owner_.id}}}));
    EXPECT_EQ(voiceState(member_), (Rooms{{voice_, {member_.id}}}));
    expectError(call(verb::get, stranger_, "/api/servers/" + serverId_ + "/voice-state"), 404,
                "moderation.server_not_found");
}

TEST_F(VoicePresence, LosingTheServerEndsTheSeatThere) {
    auto ownerHub = hubOf(owner_);
    ASSERT_TRUE(ownerHub);
    ASSERT_EQ(joinChannel(member_, voice_).status, 200U);
    ASSERT_EQ(joinChannel(owner_, lounge_).status, 200U);
    ownerHub->eventsSoFar();

    // No voice leave is requested here: giving up the membership has to end the seat and announce
    // it by itself.
    ASSERT_EQ(call(verb::delete_, member_, "/api/servers/" + serverId_ + "/membership").status, 204U);
    EXPECT_EQ(voiceEvents(*ownerHub),
              std::vector<json::value>{channelEvent("left", voice_, member_, "member")});
    EXPECT_EQ(voiceState(owner_), (Rooms{{lounge_, {owner_.id}}}));

    ASSERT_EQ(call(verb::delete_, owner_, "/api/servers/" + serverId_).status, 204U);
    // The deleted server can no longer be asked for its voice state, so the roster is read
    // directly, by numeric row id.
    const auto roster = services().find<voice::VoiceRoster>();
    ASSERT_TRUE(roster);
    EXPECT_FALSE(roster->seatOf(owner_.rowId()));
}

}  // namespace
}  // namespace parlune::service::testkit
