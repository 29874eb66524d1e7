// Opening direct conversations, making and growing groups, renaming them: who may, and what it leaves.

#include <gtest/gtest.h>

#include "conversations_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

// Adds nothing to the fixture; the class only gives these tests a suite of their own. Each test
// still starts from a freshly built fixture, so conversations and friendships made in one are not
// there in the next.
class ConversationRoutes : public ConversationsFixture {};

// Each row of the table names a caller, a request and the refusal it must meet. Whatever the rows
// refer to is set up first, then a snapshot is taken, all rows run, and a second snapshot must
// equal the first. A request that is refused with the right code but still wrote something the
// snapshot covers therefore fails too.
TEST_F(ConversationRoutes, RefusalsAnswerTheirErrorAndChangeNothing) {
    const auto direct = social.directId;
    const auto group = social.groupId;
    // kai blocked deniz; they still have their old direct conversation.
    const auto blockedDirect = service.repository<conversations::ConversationRepository>()->openDirect(
        id(deniz), id(kai), "2026-01-09T10:00:00.000Z");
    // Fatal on purpose: the rows dereference this id while the table is being built. The
    // conversation is opened through the repository because the route would refuse the pair.
    ASSERT_TRUE(blockedDirect);
    // Both messages are sent before the snapshot, so they are part of the state that has to stay
    // as it is. The second lies in the group and serves as a valid id that does not belong to the
    // direct conversation.
    const auto denizSaid = send(deniz, direct, "hello ada");
    const auto otherConversationMessage = send(deniz, group, "hello trip");
    // One more than the 64 characters a name may have, used for creating as well as renaming.
    const std::string longName(65, 'n');
    // A well-formed id that is meant to match no account. The row beside it sends "abc", and both
    // must get the same 404, so the answer does not depend on whether the id could be parsed.
    const std::string unknownUser = idText(987654);

    const struct {
        // Goes into the trace of a failure, the only thing that tells the rows apart there, so
        // each name should stay distinct.
        const char* name;
        // A reference to the fixture's account, not a copy; the accounts outlive the table.
        const Account& as;
        verb method;
        // For a conversation the status depends on membership: someone outside gets 404, the same
        // as for a malformed id, while a member without the right to act, such as ada renaming
        // deniz's group, gets 403. A row's caller therefore matters as much as its request.
        unsigned status;
        // Put together while the table is initialised, so the ids used in it must exist by then.
        std::string target;
        // A null body makes call() send none at all, whereas an empty object is sent and then
        // lacks its field. Member lists are judged by who is left: {deniz, deniz} for a new group
        // and {ada, deniz} for the existing one both leave nobody to add, hence 400. Ten others
        // plus the caller would make eleven, one too many.
        json::value body;
        // Tells apart refusals that share a status. For a message, 400 means content_required when
        // trimming leaves nothing, content_invalid at 4001 characters, and
        // common.validation_failed when the field is missing.
        const char* code;
    } cases[] = {
        // Direct conversations: the other must be there, and one must be allowed to write to them.
        {"unknown user", deniz, verb::post, 404, "/api/conversations/direct/" + unknownUser, nullptr,
         "messages.user_unavailable"},
        {"malformed user", deniz, verb::post, 404, "/api/conversations/direct/abc", nullptr,
         "messages.user_unavailable"},
        {"oneself", deniz, verb::post, 403, "/api/conversations/direct/" + deniz.id, nullptr,
         "messages.direct_message_blocked"},
        {"stranger", zoe, verb::post, 403, "/api/conversations/direct/" + deniz.id, nullptr,
         "messages.direct_message_blocked"},
        {"blocked by caller", deniz, verb::post, 403, "/api/conversations/direct/" + eve.id, nullptr,
         "messages.direct_message_blocked"},
        {"blocked by other", eve, verb::post, 403, "/api/conversations/direct/" + deniz.id, nullptr,
         "messages.direct_message_blocked"},
        {"shared server, friends only", deniz, verb::post, 403, "/api/conversations/direct/" + sam.id,
         nullptr, "messages.direct_message_blocked"},

        // New groups take the caller's friends, at most nine of them.
        {"no member list", deniz, verb::post, 400, "/api/conversations/group", json::object{},
         "common.validation_failed"},
        {"empty member list", deniz, verb::post, 400, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{}}}, "common.validation_failed"},
        {"only oneself", deniz, verb::post, 400, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{deniz.id, deniz.id}}}, "common.validation_failed"},
        {"malformed member", deniz, verb::post, 400, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{ada.id, "x"}}}, "common.validation_failed"},
        {"member not a string", deniz, verb::post, 400, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{7}}}, "common.validation_failed"},
        {"name too long", deniz, verb::post, 400, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{ada.id}}, {"name", longName}},
         "common.validation_failed"},
        {"not a friend", deniz, verb::post, 403, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{ada.id, zoe.id}}}, "messages.direct_message_blocked"},
        {"friend who blocked", deniz, verb::post, 403, "/api/conversations/group",
         json::object{{"memberUserIds", json::array{kai.id}}}, "messages.direct_message_blocked"},
        {"too many", deniz, verb::post, 400, "/api/conversations/group",
         json::object{
             {"memberUserIds", json::array{idText(901), idText(902), idText(903), idText(904), idText(905),
                                           idText(906), idText(907), idText(908), idText(909), idText(910)}}},
         "common.validation_failed"},

        // Adding people: members only; in a group, its owner only.
        {"add as stranger", zoe, verb::post, 404, path(group, "/members"),
         json::object{{"userIds", json::array{zoe.id}}}, "voice.conversation_not_found"},
        {"add to malformed id", deniz, verb::post, 404, "/api/conversations/x/members",
         json::object{{"userIds", json::array{lea.id}}}, "voice.conversation_not_found"},
        {"add as member", ada, verb::post, 403, path(group, "/members"),
         json::object{{"userIds", json::array{lea.id}}}, "messages.operation_forbidden"},
        {"add nobody", deniz, verb::post, 400, path(group, "/members"),
         json::object{{"userIds", json::array{}}}, "common.validation_failed"},
        {"add a member again", deniz, verb::post, 400, path(group, "/members"),
         json::object{{"userIds", json::array{ada.id, deniz.id}}}, "common.validation_failed"},
        {"add a non-friend", deniz, verb::post, 403, path(group, "/members"),
         json::object{{"userIds", json::array{zoe.id}}}, "messages.direct_message_blocked"},
        {"grow a direct one with a non-friend", ada, verb::post, 403, path(direct, "/members"),
         json::object{{"userIds", json::array{lea.id}}}, "messages.direct_message_blocked"},
        {"grow a blocked direct one", deniz, verb::post, 403, path(*blockedDirect, "/members"),
         json::object{{"userIds", json::array{lea.id}}}, "messages.direct_message_blocked"},

        // Renaming: a group's owner, 1 to 64 characters once trimmed.
        {"rename as stranger", zoe, verb::patch, 404, path(group), json::object{{"name", "Ours"}},
         "voice.conversation_not_found"},
        {"rename as member", ada, verb::patch, 403, path(group), json::object{{"name", "Ours"}},
         "messages.operation_forbidden"},
        {"rename a direct one", deniz, verb::patch, 403, path(direct), json::object{{"name", "Us"}},
         "messages.operation_forbidden"},
        {"blank name", deniz, verb::patch, 400, path(group), json::object{{"name", " "}},
         "common.validation_failed"},
        {"long name", deniz, verb::patch, 400, path(group), json::object{{"name", longName}},
         "common.validation_failed"},
        {"no name", deniz, verb::patch, 400, path(group), json::object{}, "common.validation_failed"},

        // Messages: members only, the author only for changes, no writing across a block.
        {"read as stranger", zoe, verb::get, 404, path(direct, "/messages"), nullptr,
         "voice.conversation_not_found"},
        {"send as stranger", zoe, verb::post, 404, path(direct, "/messages"), json::object{{"content", "hi"}},
         "voice.conversation_not_found"},
        {"send while blocked", deniz, verb::post, 403, path(*blockedDirect, "/messages"),
         json::object{{"content", "hi"}}, "messages.direct_message_blocked"},
        {"send while blocking", kai, verb::post, 403, path(*blockedDirect, "/messages"),
         json::object{{"content", "hi"}}, "messages.direct_message_blocked"},
        {"blank content", deniz, verb::post, 400, path(direct, "/messages"),
         json::object{{"content", " \n "}}, "messages.content_required"},
        {"no content", deniz, verb::post, 400, path(direct, "/messages"), json::object{},
         "common.validation_failed"},
        {"long content", deniz, verb::post, 400, path(direct, "/messages"),
         json::object{{"content", std::string(4001, 'c')}}, "messages.content_invalid"},
        {"reply across conversations", deniz, verb::post, 400, path(direct, "/messages"),
         json::object{{"content", "re"}, {"replyToMessageId", otherConversationMessage}},
         "messages.reply_target_not_found"},
        {"bad before", deniz, verb::get, 400, path(direct, "/messages?before=x"), nullptr,
         "common.validation_failed"},
        {"bad limit", deniz, verb::get, 400, path(direct, "/messages?limit=ten"), nullptr,
         "common.validation_failed"},
        {"context of a stranger's", zoe, verb::get, 404, path(direct, "/messages/" + denizSaid + "/context"),
         nullptr, "voice.conversation_not_found"},
        {"context of another conversation's", deniz, verb::get, 404,
         path(direct, "/messages/" + otherConversationMessage + "/context"), nullptr,
         "messages.message_not_found"},
        {"edit as the other member", ada, verb::patch, 403, path(direct, "/messages/" + denizSaid),
         json::object{{"content", "mine now"}}, "messages.operation_forbidden"},
        {"delete as the other member", ada, verb::delete_, 403, path(direct, "/messages/" + denizSaid),
         nullptr, "messages.operation_forbidden"},
        {"delete as stranger", zoe, verb::delete_, 404, path(direct, "/messages/" + denizSaid), nullptr,
         "voice.conversation_not_found"},
        {"edit to blank", deniz, verb::patch, 400, path(direct, "/messages/" + denizSaid),
         json::object{{"content", ""}}, "messages.content_required"},
        {"edit a malformed id", deniz, verb::patch, 404, path(direct, "/messages/x"),
         json::object{{"content", "hi"}}, "messages.message_not_found"},
    };

    // Taken after all the setup and before the first row; a message or conversation created later
    // than this would look like a change made by a refusal.
    const auto before = service.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failing row does not stop the loop, so one run reports each of them.
        expectError(call(c.method, c.target, c.as, c.body), c.status, c.code);
    }
    // One comparison for the whole table: it shows that some row changed something, not which one.
    // To find it, compare inside the loop.
    EXPECT_EQ(service.snapshot(), before);
}

// The status tells the two outcomes apart: 201 when the conversation is made, 200 when it was
// there already. In both cases the answer holds the conversation.
TEST_F(ConversationRoutes, ADirectConversationOpensOnceForBothSides) {
    // The existing one, whatever its history.
    const auto existing = call(verb::post, "/api/conversations/direct/" + ada.id, deniz);
    ASSERT_EQ(existing.status, 200U) << existing.body;
    EXPECT_EQ(existing.json().at("id"), json::value(idText(social.directId)));

    // A friend, and someone who takes messages from people they share a server with.
    for (const auto* other : {&lea, &noa}) {
        SCOPED_TRACE(other->id);
        const auto opened = call(verb::post, "/api/conversations/direct/" + other->id, deniz);
        ASSERT_EQ(opened.status, 201U) << opened.body;
        const auto summary = opened.json();
        EXPECT_EQ(summary.at("type"), json::value("direct"));
        EXPECT_EQ(userIds(summary.at("members")), (std::vector<std::string>{deniz.id, other->id}));
        EXPECT_EQ(summary.at("lastMessage"), json::value(nullptr));
        // Opened from the other side, the pair must lead to the same id. A lookup that minded who
        // asked first would make a second conversation here and answer 201.
        const auto back = call(verb::post, "/api/conversations/direct/" + deniz.id, *other);
        ASSERT_EQ(back.status, 200U) << back.body;
        EXPECT_EQ(back.json().at("id"), summary.at("id"));
    }
}

// The list names lea twice and deniz himself. Repeats and the caller are dropped without an error,
// so four entries become two invited people and, with deniz, three members.
TEST_F(ConversationRoutes, AGroupStartsWithTheOwnersFriendsOnce) {
    const auto created = call(verb::post, "/api/conversations/group", deniz,
                              json::object{{"memberUserIds", json::array{lea.id, ada.id, lea.id, deniz.id}},
                                           {"name", "  Book club "}});
    ASSERT_EQ(created.status, 201U) << created.body;
    const auto group = created.json();
    EXPECT_EQ(group.at("type"), json::value("group"));
    EXPECT_EQ(group.at("name"), json::value("Book club"));
    // Those who joined together are listed by id.
    EXPECT_EQ(userIds(group.at("members")), (std::vector<std::string>{deniz.id, ada.id, lea.id}));
    // The first member is deniz, as the list above shows, and he owns the group because he made
    // it.
    EXPECT_EQ(group.at("members").at(0).at("isOwner"), json::value(true));

    // A blank name is no name.
    const auto unnamed = call(verb::post, "/api/conversations/group", deniz,
                              json::object{{"memberUserIds", json::array{ada.id}}, {"name", " "}});
    ASSERT_EQ(unnamed.status, 201U) << unnamed.body;
    // A blank name is accepted here and stored as null, while renaming to a blank name is refused
    // with 400: a group may start without a name but cannot be renamed to none.
    EXPECT_EQ(unnamed.json().at("name"), json::value(nullptr));
}

// The direct conversation holds deniz and ada. Adding lea must not let her into their history, so
// the request makes a new group of all three and leaves the old conversation with its two members.
TEST_F(ConversationRoutes, AddingToADirectConversationStartsANewGroupAndKeepsTheDirectOne) {
    auto denizHub = hubOf(deniz);
    auto adaHub = hubOf(ada);
    auto leaHub = hubOf(lea);
    // Stops here if a connection failed, since the pointers are used below without another check.
    ASSERT_TRUE(denizHub && adaHub && leaHub);
    const auto added = call(verb::post, path(social.directId, "/members"), deniz,
                            json::object{{"userIds", json::array{lea.id}}, {"name", "Three"}});
    // 201, since something new was made; adding to an existing group answers 200 instead.
    ASSERT_EQ(added.status, 201U) << added.body;
    const auto group = added.json();
    const auto groupId = std::string(group.at("id").as_string());
    // The essential check: had the direct conversation been turned into a group, the type, name
    // and members below could all still be right.
    EXPECT_NE(groupId, idText(social.directId));
    EXPECT_EQ(group.at("type"), json::value("group"));
    EXPECT_EQ(group.at("name"), json::value("Three"));
    EXPECT_EQ(userIds(group.at("members")), (std::vector<std::string>{deniz.id, ada.id, lea.id}));
    // Read as ada, who did not make the request, to show that her direct conversation is still
    // there and unchanged.
    EXPECT_EQ(userIds(summary(ada, social.directId).at("members")),
              (std::vector<std::string>{deniz.id, ada.id}));

    // The update names the new group, not the direct conversation the request was addressed to.
    const json::value updated = json::object{{"conversationId", groupId}};
    EXPECT_EQ(named(denizHub->eventsSoFar(), "ConversationUpdated"), std::vector<json::value>{updated});
    // ada is notified like lea although the request named only lea: the group is new to both of
    // them. For deniz, who acted, only the update is checked.
    for (auto* hub : {adaHub.get(), leaHub.get()}) {
        const auto events = hub->eventsSoFar();
        EXPECT_EQ(named(events, "ConversationUpdated"), std::vector<json::value>{updated});
        const auto notices = named(events, "NotificationCreated");
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_EQ(notices[0].at("type"), json::value("conversation_member_added"));
        EXPECT_EQ(notices[0].at("conversationId"), json::value(groupId));
        EXPECT_EQ(notices[0].at("conversationName"), json::value("Three"));
        EXPECT_EQ(notices[0].at("actor").at("userId"), json::value(deniz.id));
    }
}

// mert stands for those who were members before, lea for the newcomer. Both must hear of the
// growth and the renaming, but only lea is told that she was added.
TEST_F(ConversationRoutes, TheOwnerGrowsAndRenamesAGroupAndEveryMemberHearsOfIt) {
    auto mertHub = hubOf(mert);
    auto leaHub = hubOf(lea);
    ASSERT_TRUE(mertHub && leaHub);
    // ada is a member already. Next to someone new she is simply passed over, whereas a list of
    // nobody but members is refused in the table above.
    const auto grown = call(verb::post, path(social.groupId, "/members"), deniz,
                            json::object{{"userIds", json::array{lea.id, ada.id}}});
    ASSERT_EQ(grown.status, 200U) << grown.body;
    EXPECT_EQ(grown.json().at("id"), json::value(idText(social.groupId)));
    // No name was sent, and the group keeps the one it had.
    EXPECT_EQ(grown.json().at("name"), json::value("Trip"));
    // The newcomer follows the three who were there from the start, and ada still appears once.
    EXPECT_EQ(userIds(grown.json().at("members")),
              (std::vector<std::string>{deniz.id, ada.id, mert.id, lea.id}));

    const auto renamed =
        call(verb::patch, path(social.groupId), deniz, json::object{{"name", " Road trip "}});
    ASSERT_EQ(renamed.status, 200U) << renamed.body;
    EXPECT_EQ(renamed.json().at("name"), json::value("Road trip"));
    // Compared as text, which gives the order in time because the timestamps share one fixed-width
    // format, from the year down to the milliseconds.
    EXPECT_GT(renamed.json().at("updatedAt").as_string(), "2026-01-04T10:00:00.000Z") << "when it was made";

    const json::value updated = json::object{{"conversationId", idText(social.groupId)}};
    const auto mertEvents = mertHub->eventsSoFar();
    // Two equal updates, one for the growth and one for the renaming; the payload does not say
    // what changed.
    EXPECT_EQ(named(mertEvents, "ConversationUpdated"), (std::vector<json::value>{updated, updated}));
    EXPECT_TRUE(named(mertEvents, "NotificationCreated").empty()) << "mert was there already";
    const auto leaEvents = leaHub->eventsSoFar();
    // lea gets the first of the two as well, so the update about the growth goes to the members as
    // they are after it, not before.
    EXPECT_EQ(named(leaEvents, "ConversationUpdated"), (std::vector<json::value>{updated, updated}));
    // One notice for having been added; the renaming brings no other.
    ASSERT_EQ(named(leaEvents, "NotificationCreated").size(), 1U);
}

// Tries both sides of the limit: filling the group to exactly ten must work, and one more must
// not.
TEST_F(ConversationRoutes, AGroupStopsAtTenMembers) {
    auto friends = service.repository<friends::FriendRepository>();
    std::vector<Account> people;
    json::array ids;
    for (int i = 0; i < 7; ++i) {
        people.push_back(service.signUp("friend" + std::to_string(i)));
        // The friendships are needed because only the owner's friends can be added; without them
        // the request would fail with 403 and never reach the limit.
        ASSERT_TRUE(friends->addFriendship(id(deniz), id(people.back()), "2026-01-10T10:00:00.000Z"));
        ids.emplace_back(people.back().id);
    }
    // Trip holds deniz, ada and mert: seven more make ten.
    const auto full =
        call(verb::post, path(social.groupId, "/members"), deniz, json::object{{"userIds", ids}});
    ASSERT_EQ(full.status, 200U) << full.body;
    EXPECT_EQ(full.json().at("members").as_array().size(), 10U);
    // lea is deniz's friend and not yet a member, so nothing but the size of the group stands in
    // her way.
    const auto refused = call(verb::post, path(social.groupId, "/members"), deniz,
                              json::object{{"userIds", json::array{lea.id}}});
    expectError(refused, 400, "common.validation_failed");
    // The limit counts the owner: ten members in all, which matches the nine others a new group
    // may start with.
    EXPECT_EQ(refused.json().at("metadata").at("maxMembers"), json::value(10));
}

}  // namespace
}  // namespace parlune::service::testkit
