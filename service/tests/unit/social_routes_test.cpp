// The friends overview and the conversation reads, for the people in them and for everyone else.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <functional>

#include "hub_test_client.h"
#include "social_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// The API writes ids as JSON strings, and Boost.JSON never treats the string "7" and the number 7
// as equal, so expected ids go through the same conversion the service uses.
std::string idText(std::int64_t id) {
    return http::idToString(id);
}

// Holds the five fields these tests expect for a person. Callers add keys such as isOwner to the
// returned object; Boost.JSON compares objects without regard to key order, so appending them at
// the end does no harm. The display name is expected to equal the username.
json::object person(const FullService::Account& account, const char* username, const char* status) {
    return {{"userId", account.id},
            {"username", username},
            {"displayName", username},
            {"avatarUrl", nullptr},
            {"status", status}};
}

// Each row is one read, requested three times: as deniz, as zoe and without a token. The owner's
// check is a function because it needs ids that exist only once the graph is built, while zoe's
// answer can be a fixed text.
TEST(SocialReads, EachReadShowsItsOwnerTheirPartAndAStrangerNothing) {
    // The row functions capture this object by reference, so it has to be declared before the
    // table and outlive it.
    SocialService social;
    const auto directPath = "/api/conversations/" + idText(social.directId);
    const struct {
        std::string target;
        std::function<void(const json::value&)> checkOwner;  // what deniz sees
        const char* stranger;                                // zoe's answer, or null for 404
    } cases[] = {
        {"/api/friends",
         [&](const json::value& overview) {
             EXPECT_EQ(overview.at("friends").as_array().size(), 1U);
             EXPECT_EQ(overview.at("incomingRequests").as_array().size(), 1U);
             EXPECT_EQ(overview.at("outgoingRequests").as_array().size(), 0U);
             EXPECT_EQ(overview.at("blockedUsers").as_array().size(), 1U);
             EXPECT_EQ(overview.at("blockedByUsers").as_array().size(), 0U);
         },
         R"({"friends":[],"incomingRequests":[],"outgoingRequests":[],"blockedUsers":[],"blockedByUsers":[]})"},
        {"/api/conversations",
         [&](const json::value& list) {
             // Both elements must exist before they are indexed below. Inside a lambda this
             // assertion returns from the lambda only, so the loop still goes on to the stranger's
             // request.
             ASSERT_EQ(list.as_array().size(), 2U);
             // The group was made after the direct conversation, so it comes first.
             EXPECT_EQ(list.at(0).at("id"), json::value(idText(social.groupId)));
             EXPECT_EQ(list.at(1).at("id"), json::value(idText(social.directId)));
         },
         "[]"},
        {directPath,
         [&](const json::value& summary) {
             EXPECT_EQ(summary.at("id"), json::value(idText(social.directId)));
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto owner = social.get(c.target, social.deniz);
        // An assertion rather than an expectation, since the checks that follow parse the body and
        // look up keys, which an error answer would not have.
        ASSERT_EQ(owner.status, 200U) << owner.body;
        c.checkOwner(owner.json());

        const auto stranger = social.get(c.target, social.zoe);
        // A list read answers a stranger with 200 and empty lists, but a single conversation
        // answers 404. That is the same code an unknown id gets, so the answer does not reveal
        // that the conversation exists.
        if (c.stranger == nullptr) {
            expectError(stranger, 404, "voice.conversation_not_found");
        } else {
            EXPECT_EQ(stranger.status, 200U) << stranger.body;
            // Comparing parsed values keeps key order and spacing out of the result.
            EXPECT_EQ(stranger.json(), json::parse(c.stranger));
        }
        // Goes to the service directly because social.get sends an access token with each request.
        expectError(social.service.call(verb::get, c.target), 401, "auth.authentication_required");
    }
}

// Compares complete entries, so a missing or an extra field fails, then reads the same relations
// from the accounts at their other end.
TEST(SocialReads, FriendsOverviewCarriesBothSidesOfEveryRelation) {
    SocialService social;
    // Not const, because it is read again once ada has a hub connection.
    auto overview = social.get("/api/friends", social.deniz).json();
    auto friendEntry = person(social.ada, "ada", "offline");
    // The two added fields come from different records: the id from the conversation opened on 3
    // January, the date from the friendship made on 2 January. A mix-up of the two dates would
    // fail here.
    friendEntry["directConversationId"] = idText(social.directId);
    friendEntry["friendsSince"] = "2026-01-02T10:00:00.000Z";
    EXPECT_EQ(overview.at("friends"), json::array{friendEntry});
    // The extra parentheses are needed: the preprocessor does not respect braces, so the commas in
    // the initializer would otherwise split the macro's arguments.
    EXPECT_EQ(overview.at("incomingRequests"),
              (json::array{json::object{{"friendshipId", idText(social.requestId)},
                                        {"user", person(social.mert, "mert", "offline")},
                                        {"createdAt", "2026-01-05T10:00:00.000Z"}}}));
    // Blocks carry no presence.
    const json::object eveBlocked{{"userId", social.eve.id},
                                  {"username", "eve"},
                                  {"displayName", "eve"},
                                  {"avatarUrl", nullptr},
                                  {"blockedAt", "2026-01-06T10:00:00.000Z"}};
    // Since the whole object is compared, a status key in the answer would make this fail.
    EXPECT_EQ(overview.at("blockedUsers"), json::array{eveBlocked});

    // The other sides: ada's friend is deniz, mert's request is outgoing, eve is blocked by deniz.
    const auto ada = social.get("/api/friends", social.ada).json();
    // Ada's view must name deniz, not ada herself: the friendship was stored with ada first and
    // deniz second, and each side has to see the other one.
    EXPECT_EQ(ada.at("friends").at(0).at("userId"), json::value(social.deniz.id));
    EXPECT_EQ(ada.at("friends").at(0).at("directConversationId"), json::value(idText(social.directId)));
    const auto mert = social.get("/api/friends", social.mert).json();
    EXPECT_EQ(mert.at("outgoingRequests").at(0).at("user").at("userId"), json::value(social.deniz.id));
    EXPECT_TRUE(mert.at("incomingRequests").as_array().empty());
    const auto eve = social.get("/api/friends", social.eve).json();
    EXPECT_EQ(eve.at("blockedByUsers").at(0).at("userId"), json::value(social.deniz.id));
    EXPECT_TRUE(eve.at("blockedUsers").as_array().empty());

    // A friend with a hub connection shows their chosen presence.
    auto hub = HubTestClient::open(social.service.server(), social.ada.accessToken);
    // The connection has to stay open through the next read, as it is what turns ada's status from
    // the "offline" expected above into "online".
    ASSERT_TRUE(hub);
    overview = social.get("/api/friends", social.deniz).json();
    EXPECT_EQ(overview.at("friends").at(0).at("status"), json::value("online"));
}

// Reads ada's profile as a friend and as a stranger, then mert's with a request still open, then
// deniz's own. The helper takes the profile's owner first and the reader second; swapping them
// would ask a different question.
TEST(SocialReads, ProfilesShowTheFriendshipOnlyToTheFriend) {
    SocialService social;
    const auto profile = [&](const FullService::Account& of, const FullService::Account& as) {
        const auto answer = social.get("/api/users/" + of.id + "/profile", as);
        // Has to be an expectation: the fatal assertions of GoogleTest return without a value and
        // do not compile in a function that returns one.
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json();
    };
    const auto friendView = profile(social.ada, social.deniz);
    EXPECT_EQ(friendView.at("isFriend"), json::value(true));
    EXPECT_EQ(friendView.at("friendsSince"), json::value("2026-01-02T10:00:00.000Z"));
    EXPECT_EQ(friendView.at("directConversationId"), json::value(idText(social.directId)));

    const auto strangerView = profile(social.ada, social.zoe);
    EXPECT_EQ(strangerView.at("isFriend"), json::value(false));
    // The key must be present and null. Leaving it out would make at() throw instead of comparing.
    EXPECT_EQ(strangerView.at("directConversationId"), json::value(nullptr));
    // A pending request is no friendship.
    EXPECT_EQ(profile(social.mert, social.deniz).at("isFriend"), json::value(false));

    // One's own profile lists every friend.
    const auto own = profile(social.deniz, social.deniz);
    // One entry, though deniz has links to three people: mert's pending request and eve's block do
    // not count. The size is asserted first because element 0 is read next.
    ASSERT_EQ(own.at("mutualFriends").as_array().size(), 1U);
    EXPECT_EQ(own.at("mutualFriends").at(0).at("userId"), json::value(social.ada.id));
}

// Reads the group as mert, a plain member, to show that the owner flag follows the group and not
// the reader.
TEST(SocialReads, ConversationSummariesNameTheirMembersAndOwner) {
    SocialService social;
    const auto group = social.get("/api/conversations/" + idText(social.groupId), social.mert);
    ASSERT_EQ(group.status, 200U) << group.body;
    auto deniz = person(social.deniz, "deniz", "offline");
    deniz["isOwner"] = true;
    auto ada = person(social.ada, "ada", "offline");
    ada["isOwner"] = false;
    auto mert = person(social.mert, "mert", "offline");
    mert["isOwner"] = false;
    // Arrays compare in order, so this also fixes the member order: the owner, then ada and mert
    // as they were passed to createGroup. With no message sent yet, updatedAt is the creation time
    // and both message fields are null.
    EXPECT_EQ(group.json(), (json::object{{"id", idText(social.groupId)},
                                          {"type", "group"},
                                          {"name", "Trip"},
                                          {"members", json::array{deniz, ada, mert}},
                                          {"lastMessage", nullptr},
                                          {"lastMessageAt", nullptr},
                                          {"updatedAt", "2026-01-04T10:00:00.000Z"}}));

    // In a direct conversation nobody owns anything.
    const auto direct = social.get("/api/conversations/" + idText(social.directId), social.ada).json();
    EXPECT_EQ(direct.at("type"), json::value("direct"));
    EXPECT_EQ(direct.at("name"), json::value(nullptr));
    // Works on the named value above, which keeps the parsed answer alive for as long as its
    // member array is iterated.
    for (const auto& member : direct.at("members").as_array())
        EXPECT_EQ(member.at("isOwner"), json::value(false));

    // Mert sees only the group; ids that are not conversations answer like strangers' ones.
    EXPECT_EQ(social.get("/api/conversations", social.mert).json().as_array().size(), 1U);
    // Covers a real conversation mert is not in, a word, zero, a negative number and a number
    // beyond the 64-bit maximum of 9223372036854775807. None may answer 400 or 500, and the shared
    // 404 makes the real one indistinguishable from the rest.
    for (const std::string& id : {idText(social.directId), std::string("abc"), std::string("0"),
                                  std::string("-1"), std::string("99999999999999999999")}) {
        SCOPED_TRACE(id);
        expectError(social.get("/api/conversations/" + id, social.mert), 404, "voice.conversation_not_found");
    }
}

// Uses one connection for ada, who is in both conversations, and one for zoe, who is in neither,
// so a refusal comes from membership and not from the connection itself.
TEST(SocialReads, OnlyMembersJoinAConversationsHubGroup) {
    SocialService social;
    auto member = HubTestClient::open(social.service.server(), social.ada.accessToken);
    auto outsider = HubTestClient::open(social.service.server(), social.zoe.accessToken);
    ASSERT_TRUE(member && outsider);
    // Sends one join and takes the next record on that connection as its completion. Calls must
    // therefore run one after another, with nothing else arriving in between. If no record comes,
    // the expectation has already failed the test and the false returned only avoids reading an
    // empty optional.
    const auto isRefused = [](HubTestClient& client, const std::string& conversationId) {
        client.invoke("JoinConversation", conversationId, "join");
        const auto completion = client.nextRecord();
        EXPECT_TRUE(completion.has_value());
        // A refusal is a completion carrying an "error" key; the connection stays usable, as the
        // repeated calls on one client below rely on.
        return completion.has_value() && completion->as_object().contains("error");
    };
    EXPECT_FALSE(isRefused(*member, idText(social.directId)));
    EXPECT_FALSE(isRefused(*member, idText(social.groupId)));
    EXPECT_TRUE(isRefused(*outsider, idText(social.directId)));
    // A text that is no id at all has to be answered with a completion too, not with silence.
    EXPECT_TRUE(isRefused(*outsider, "not-an-id"));
}

}  // namespace
}  // namespace parlune::service::testkit
