/*
 * Tests the invitation to a group conversation's call, sent by posting to its voice/ping route.
 * The first test checks that one ping reaches both other members as a live event, a notification
 * and a count update, while the sender's own hub stays silent. The second repeats the ping until
 * it is refused and shows that the limit is kept per sender.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

class VoicePing : public VoiceFixture {};

TEST_F(VoicePing, InvitesEveryOtherMemberOnTheHubAndInTheirNotifications) {
    const auto third = signUp("third");
    const auto group = createGroup(owner_, {member_, third});
    auto ownerHub = hubOf(owner_);
    auto memberHub = hubOf(member_);
    auto thirdHub = hubOf(third);
    ASSERT_TRUE(ownerHub && memberHub && thirdHub);

    const auto ping = "/api/conversations/" + group + "/voice/ping";
    ASSERT_EQ(call(verb::post, owner_, ping).status, 204U);
    const json::value invitation = json::object{{"conversationId", group},
                                                {"conversationName", "Night shift"},
                                                {"actorUserId", owner_.id},
                                                {"actorDisplayName", "owner"}};
    for (auto* invited : {memberHub.get(), thirdHub.get()}) {
        // Read once and then filtered by name, because a second read would no longer return this
        // batch.
        const auto events = invited->eventsSoFar();
        EXPECT_EQ(named(events, "ConversationVoicePingReceived"), std::vector<json::value>{invitation});
        const auto created = named(events, "NotificationCreated");
        ASSERT_EQ(created.size(), 1U);
        EXPECT_EQ(created[0].at("type"), "conversation_voice_ping");
        EXPECT_EQ(created[0].at("conversationId"), json::value(group));
        EXPECT_EQ(created[0].at("actor").at("userId"), json::value(owner_.id));
        EXPECT_EQ(named(events, "NotificationCountsUpdated").size(), 1U);
    }
    EXPECT_TRUE(ownerHub->eventsSoFar().empty());
    const auto notifications = notificationsOf(member_);
    ASSERT_EQ(notifications.size(), 1U);
    EXPECT_EQ(notifications[0].at("type"), "conversation_voice_ping");

    // Someone outside the group gets the same answer as for a malformed id, so the refusal does
    // not reveal that the conversation exists.
    expectError(call(verb::post, stranger_, ping), 404, "voice.conversation_not_found");
    expectError(call(verb::post, owner_, "/api/conversations/x/voice/ping"), 404,
                "voice.conversation_not_found");
}

TEST_F(VoicePing, RepeatedInvitationsAreLimited) {
    const auto group = createGroup(owner_, {member_});
    const auto ping = "/api/conversations/" + group + "/voice/ping";
    // Three pings in a row pass and the fourth is refused.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(call(verb::post, owner_, ping).status, 204U) << i;
    const auto refused = call(verb::post, owner_, ping);
    expectError(refused, 429, "common.rate_limited");
    // The wait left depends on the time already passed, so only its lower bound is checked.
    EXPECT_GE(refused.json().at("metadata").at("retryAfterSeconds").as_int64(), 1);
    // Another member's invitations count on their own.
    EXPECT_EQ(call(verb::post, member_, ping).status, 204U);
    // The member's own ping invites the owner, so this list holds just the owner's three accepted
    // ones.
    const auto notifications = notificationsOf(member_);
    EXPECT_EQ(notifications.size(), 3U) << "the refused one notified nobody";
}

}  // namespace
}  // namespace parlune::service::testkit
