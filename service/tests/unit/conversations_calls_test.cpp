// The call of a direct conversation closes while a block stands between its two members.

#include <gtest/gtest.h>

#include "friends/friend_repository.h"
#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

class ConversationCalls : public VoiceFixture {
  protected:
    // Goes straight to the repository, so no route decides whether the pair may open a
    // conversation. It checks with EXPECT because gtest's ASSERT only works in a void function; a
    // failure answers an empty id.
    std::string openDirect(const Person& one, const Person& other) {
        auto id = services().find<conversations::ConversationRepository>()->openDirect(
            one.rowId(), other.rowId(), "2026-01-01T00:00:00.000Z");
        EXPECT_TRUE(id);
        return id ? http::idToString(*id) : std::string();
    }
    void block(const Person& blocker, const Person& blocked) {
        ASSERT_TRUE(services().find<friends::FriendRepository>()->addBlock(blocker.rowId(), blocked.rowId(),
                                                                           "2026-01-02T00:00:00.000Z"));
    }
};

TEST_F(ConversationCalls, ABlockEitherWayClosesADirectCallButNotAGroupOne) {
    const auto direct = openDirect(owner_, member_);
    const auto group = createGroup(owner_, {member_, stranger_});
    // Joining and leaving once first shows that this call works, so the refusals below come from
    // the block.
    ASSERT_EQ(joinCall(owner_, direct).status, 200U);
    ASSERT_EQ(call(verb::post, owner_, "/api/conversations/" + direct + "/voice/leave").status, 204U);

    block(member_, owner_);
    // member_ set the one block, yet both sides must meet the same 403.
    for (const auto* who : {&owner_, &member_}) {
        SCOPED_TRACE(who->id);
        expectError(joinCall(*who, direct), 403, "voice.conversation_call_blocked");
        expectError(call(verb::post, *who, "/api/conversations/" + direct + "/voice/ping"), 403,
                    "voice.conversation_call_blocked");
        // Who is in the call stays visible.
        EXPECT_EQ(call(verb::get, *who, "/api/conversations/" + direct + "/voice/participants").status, 200U);
    }
    // Read before the group ping at the end, since that ping is accepted and may leave owner_ a
    // notification.
    EXPECT_TRUE(notificationsOf(owner_).empty()) << "a refused ping rings nobody";
    // The same two people share this group, and the block between them must not refuse joining or
    // pinging there.
    EXPECT_EQ(joinCall(owner_, group).status, 200U);
    EXPECT_EQ(call(verb::post, member_, "/api/conversations/" + group + "/voice/ping").status, 204U);
}

}  // namespace
}  // namespace parlune::service::testkit
