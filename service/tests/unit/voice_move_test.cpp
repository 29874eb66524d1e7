/*
 * Exercises the route through which one member asks for another to be moved to a different voice
 * channel of the server. The fixture adds three members to the shared setup, two of equal rank and
 * one below them, so that rank and permission can be tested apart. A table pairs each refused
 * request with its status and error code. A second test follows accepted requests, where the moved
 * member's client receives an event and the seat stays put until that client joins the new
 * channel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

class VoiceMove : public VoiceFixture {
  protected:
    // Both roles sit at position 5, so the moderator and the peer tie in rank, and only the
    // moderator's role carries MoveMembers. The junior gets no role and so ranks below both.
    VoiceMove() {
        moderator_ = signUp("moderator");
        peer_ = signUp("peer");
        junior_ = signUp("junior");
        for (const auto* person : {&moderator_, &peer_, &junior_}) join(*person);
        giveRole(moderator_, 5, {"MoveMembers"});
        giveRole(peer_, 5, {});
    }

    // Takes the body as raw text, unlike call(), which serializes a JSON value, so that a case can
    // send something that is not JSON.
    HttpResult move(const Person& who, const std::string& userId, const std::string& body) const {
        return server_.request(verb::put,
                               "/api/servers/" + serverId_ + "/members/" + userId + "/voice-channel", body,
                               {{"Authorization", "Bearer " + who.token}});
    }
    static std::string to(const std::string& channelId) {
        return jsonText(json::object{{"channelId", channelId}});
    }

    Person moderator_;
    Person peer_;
    Person junior_;
};

TEST_F(VoiceMove, Refusals) {
    // Each channel withholds one thing: hidden denies ViewChannel to everyone, locked denies
    // MoveMembers to the moderator alone, and closed denies Connect to everyone. A hidden target
    // is answered like an unknown one, so the answer does not reveal that the channel exists.
    const auto hidden = addVoiceChannel("Hidden");
    denyInChannel(hidden, {"ViewChannel"});
    const auto locked = addVoiceChannel("Locked");
    denyInChannel(locked, {"MoveMembers"}, moderator_);
    const auto closed = addVoiceChannel("Closed");
    denyInChannel(closed, {"Connect"});
    const auto newbie = signUp("newbie");
    join(newbie);
    // The junior, the peer and the owner need seats in the server, so that their cases fail for
    // the reason named and not for being outside voice. The member sits in a conversation call
    // instead, which does not count as a seat in this server.
    for (const auto* person : {&junior_, &peer_}) ASSERT_EQ(joinChannel(*person, voice_).status, 200U);
    ASSERT_EQ(joinChannel(owner_, lounge_).status, 200U);
    ASSERT_EQ(joinCall(member_, createGroup(owner_, {member_})).status, 200U);
    // Opened after the seats are taken, so that the check at the end sees only what the refused
    // moves cause.
    auto juniorHub = hubOf(junior_);
    ASSERT_TRUE(juniorHub);

    struct Case {
        std::string name;
        // Refers to members of the fixture, which outlive the table.
        const Person& who;
        std::string target;
        std::string body;
        unsigned status;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"stranger", stranger_, junior_.id, to(lounge_), 404, "moderation.server_not_found"},
        {"no MoveMembers", member_, junior_.id, to(lounge_), 403, "common.forbidden"},
        {"equal rank", moderator_, peer_.id, to(lounge_), 403, "common.forbidden"},
        {"the owner", moderator_, owner_.id, to(voice_), 403, "common.forbidden"},
        {"into a text channel", moderator_, junior_.id, to(text_), 400,
         "moderation.move_target_channel_invalid"},
        {"into an unknown channel", moderator_, junior_.id, to(http::idToString(999999)), 404,
         "moderation.move_target_channel_not_found"},
        {"into a malformed id", moderator_, junior_.id, to("x"), 404,
         "moderation.move_target_channel_not_found"},
        {"into a channel the mover cannot see", moderator_, junior_.id, to(hidden), 404,
         "moderation.move_target_channel_not_found"},
        {"no MoveMembers in the target channel", moderator_, junior_.id, to(locked), 403, "common.forbidden"},
        {"the member may not connect there", moderator_, junior_.id, to(closed), 403, "common.forbidden"},
        {"member in a conversation call", owner_, member_.id, to(lounge_), 409,
         "moderation.move_target_member_not_in_voice"},
        {"member in no room", moderator_, newbie.id, to(lounge_), 409,
         "moderation.move_target_member_not_in_voice"},
        {"not a member", moderator_, stranger_.id, to(lounge_), 404, "moderation.member_not_found"},
        {"malformed member id", moderator_, "nope", to(lounge_), 404, "moderation.member_not_found"},
        {"no channelId", moderator_, junior_.id, "{}", 400, "common.validation_failed"},
        {"channelId not text", moderator_, junior_.id, R"({"channelId":5})", 400, "common.validation_failed"},
        {"not JSON", moderator_, junior_.id, "channel", 400, "common.invalid_json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(move(c.who, c.target, c.body), c.status, c.code);
    }
    // A refused move must send the junior's client nothing at all, not merely no move request.
    EXPECT_TRUE(juniorHub->eventsSoFar().empty());
}

TEST_F(VoiceMove, AsksOnlyTheMovedMembersClientToSwitch) {
    ASSERT_EQ(joinChannel(junior_, voice_).status, 200U);
    auto juniorHub = hubOf(junior_);
    auto ownerHub = hubOf(owner_);
    ASSERT_TRUE(juniorHub && ownerHub);

    // The 204 says that the request was passed on, not that the member has moved.
    EXPECT_EQ(move(moderator_, junior_.id, to(lounge_)).status, 204U);
    // fromChannelId is the seat held when the move was asked for, so the client can tell which
    // room it is to leave.
    const json::value requested =
        json::object{{"serverId", serverId_}, {"fromChannelId", voice_}, {"toChannelId", lounge_}};
    EXPECT_EQ(named(juniorHub->eventsSoFar(), "VoiceChannelMoveRequested"),
              std::vector<json::value>{requested});
    EXPECT_TRUE(named(ownerHub->eventsSoFar(), "VoiceChannelMoveRequested").empty());
    // The member's client does the switch: until it joins, the seat stays where it was.
    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {junior_.id}}}));

    // Into the channel they are in already: nothing to ask.
    EXPECT_EQ(move(moderator_, junior_.id, to(voice_)).status, 204U);
    // One's own move needs the permission only.
    ASSERT_EQ(joinChannel(moderator_, voice_).status, 200U);
    // The moderator does not outrank themselves, so a rank comparison would refuse this.
    EXPECT_EQ(move(moderator_, moderator_.id, to(lounge_)).status, 204U);
    // Covers both later moves: eventsSoFar hands over only what arrived since the previous call,
    // so the first request does not show up again.
    EXPECT_TRUE(named(juniorHub->eventsSoFar(), "VoiceChannelMoveRequested").empty());
}

}  // namespace
}  // namespace parlune::service::testkit
