// Friend requests, their answers, friendships ending and blocks: who may do what, what it writes, and who
// hears of it on the hub and in their notifications.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <vector>

#include "hub_test_client.h"
#include "servers/server_repository.h"
#include "social_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

using Account = FullService::Account;

using Event = HubTestClient::Event;

// The payloads of the events of one name, in order.
std::vector<json::value> payloadsOf(const std::vector<Event>& events, std::string_view name) {
    // Payloads are copied, so callers may pass the temporary that eventsSoFar() returns. An empty
    // result means that no event of that name came.
    std::vector<json::value> payloads;
    for (const auto& event : events)
        if (event.name == name) payloads.push_back(event.payload);
    return payloads;
}

// Fixture for the friend routes. Each test gets its own SocialService, whose accounts already have
// relations set up, and acts on it through helpers that send requests as a chosen account. send()
// and the helpers built on it return the raw answer, so tests can check refusals; overview() and
// search() return parsed JSON and suit calls that should succeed.
class FriendRoutes : public ::testing::Test {
  protected:
    HttpResult send(verb method, const std::string& target, const Account& as, const std::string& body = {}) {
        return social_.service.call(method, target, as.accessToken, body);
    }
    HttpResult request(const Account& from, const Account& to) {
        return send(verb::post, "/api/friends/requests", from, targetBody(to));
    }
    // `action` is appended to the path: "/accept" and "/reject" go with POST, while the empty
    // default with DELETE withdraws the request. Id 7 gives /api/friends/requests/7/accept or
    // /api/friends/requests/7.
    HttpResult requestAction(const Account& as, verb method, std::int64_t friendshipId,
                             const std::string& action = {}) {
        return send(method, "/api/friends/requests/" + http::idToString(friendshipId) + action, as);
    }
    json::value overview(const Account& of) { return social_.get("/api/friends", of).json(); }
    // `query` goes into the URL as it is, so it must not need escaping. A refused search fails the
    // test here; cases that expect a refusal go through send().
    json::value search(const Account& as, const std::string& query) {
        const auto answer = social_.get("/api/friends/search?q=" + query, as);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json();
    }
    // The caller owns the connection and has to keep it: the presence tests rely on a user being
    // online while a hub client is open, and a client sees the events sent while it is connected.
    std::unique_ptr<HubTestClient> hubOf(const Account& account) {
        auto client = HubTestClient::open(social_.service.server(), account.accessToken);
        EXPECT_TRUE(client);
        return client;
    }
    // The types of the user's notifications, newest first.
    std::vector<std::string> notificationTypes(const Account& of) {
        std::vector<std::string> types;
        const auto centre = social_.get("/api/notifications", of).json();
        for (const auto& item : centre.at("notifications").as_array())
            types.emplace_back(item.at("type").as_string());
        return types;
    }
    void rename(const Account& account, const std::string& displayName) {
        const auto answer = social_.service.callJson(verb::patch, "/api/users/me", account.accessToken,
                                                     json::object{{"displayName", displayName}});
        EXPECT_EQ(answer.status, 200U) << answer.body;
    }

    // The id goes out as a JSON string; a number is refused with common.validation_failed, as one
    // of the refusal cases shows.
    static std::string targetBody(const Account& account) {
        return json::serialize(json::object{{"targetUserId", account.id}});
    }
    // Takes both shapes the routes answer with: a request wraps the person in "user", while a
    // friend carries userId directly. Order is kept, so tests can compare against an ordered list.
    static std::vector<std::string> userIds(const json::value& people) {
        std::vector<std::string> ids;
        for (const auto& person : people.as_array()) {
            const auto& object = person.as_object();
            ids.emplace_back((object.contains("user") ? object.at("user") : person).at("userId").as_string());
        }
        return ids;
    }

    // Declared before the references below, because members are initialised in declaration order
    // and each reference binds to an account inside it.
    SocialService social_;
    Account& deniz = social_.deniz;
    Account& ada = social_.ada;
    Account& mert = social_.mert;
    Account& eve = social_.eve;
    Account& zoe = social_.zoe;
};

// deniz and ada are friends, mert asked deniz, deniz blocked eve, zoe knows nobody.
TEST_F(FriendRoutes, RefusalsAnswerClearlyAndWriteNothing) {
    const auto unknownId = http::idToString(987654321);
    // The pending request from mert to deniz, which only deniz may answer and only mert may
    // withdraw; the cases try it from the wrong side and as a stranger.
    const auto request = http::idToString(social_.requestId);
    const auto body = [](const Account& account) { return targetBody(account); };
    // Each row is a request that must be refused, with its status and code. A block stays hidden
    // from the one it hits: eve, blocked by deniz, gets the same 404 as for an unknown id, while
    // deniz, who placed the block, gets 409 friends.target_blocked. Likewise a request that exists
    // but is not the caller's to answer reads as not found. The search rows cover both ends of the
    // length check: "%20a%20%20" counts as one character, and 65 letters are too many.
    const struct {
        const char* name;
        const Account& as;
        verb method;
        std::string target;
        std::string body;
        unsigned status;
        const char* code;
    } cases[] = {
        {"request to oneself", zoe, verb::post, "/api/friends/requests", body(zoe), 400,
         "friends.target_self"},
        {"request to nobody", zoe, verb::post, "/api/friends/requests",
         R"({"targetUserId":")" + unknownId + R"("})", 404, "messages.user_unavailable"},
        {"request to a malformed id", zoe, verb::post, "/api/friends/requests", R"({"targetUserId":"abc"})",
         404, "messages.user_unavailable"},
        {"request to someone who blocked the caller", eve, verb::post, "/api/friends/requests", body(deniz),
         404, "messages.user_unavailable"},
        {"request to someone the caller blocked", deniz, verb::post, "/api/friends/requests", body(eve), 409,
         "friends.target_blocked"},
        {"request to a friend", deniz, verb::post, "/api/friends/requests", body(ada), 409,
         "friends.already_friends"},
        {"request again", mert, verb::post, "/api/friends/requests", body(deniz), 409,
         "friends.request_already_sent"},
        {"request back instead of accepting", deniz, verb::post, "/api/friends/requests", body(mert), 409,
         "friends.request_already_received"},
        {"request without a target", zoe, verb::post, "/api/friends/requests", "{}", 400,
         "common.validation_failed"},
        {"request with a numeric target", zoe, verb::post, "/api/friends/requests", R"({"targetUserId":5})",
         400, "common.validation_failed"},
        {"request with a body that is no JSON", zoe, verb::post, "/api/friends/requests", "target", 400,
         "common.invalid_json"},
        {"requester accepting", mert, verb::post, "/api/friends/requests/" + request + "/accept", "", 404,
         "friends.request_not_found"},
        {"stranger accepting", zoe, verb::post, "/api/friends/requests/" + request + "/accept", "", 404,
         "friends.request_not_found"},
        {"accepting nothing", deniz, verb::post, "/api/friends/requests/" + unknownId + "/accept", "", 404,
         "friends.request_not_found"},
        {"accepting a malformed id", deniz, verb::post, "/api/friends/requests/abc/accept", "", 404,
         "friends.request_not_found"},
        {"requester rejecting", mert, verb::post, "/api/friends/requests/" + request + "/reject", "", 404,
         "friends.request_not_found"},
        {"addressee withdrawing", deniz, verb::delete_, "/api/friends/requests/" + request, "", 404,
         "friends.request_not_found"},
        {"stranger withdrawing", zoe, verb::delete_, "/api/friends/requests/" + request, "", 404,
         "friends.request_not_found"},
        {"removing a stranger", zoe, verb::delete_, "/api/friends/" + ada.id, "", 404,
         "friends.friend_not_found"},
        {"removing someone with a pending request", deniz, verb::delete_, "/api/friends/" + mert.id, "", 404,
         "friends.friend_not_found"},
        {"removing a malformed id", deniz, verb::delete_, "/api/friends/abc", "", 404,
         "friends.friend_not_found"},
        {"blocking oneself", zoe, verb::post, "/api/friends/blocks", body(zoe), 400, "friends.target_self"},
        {"blocking nobody", zoe, verb::post, "/api/friends/blocks",
         R"({"targetUserId":")" + unknownId + R"("})", 404, "messages.user_unavailable"},
        {"blocking without a target", zoe, verb::post, "/api/friends/blocks", R"({"userId":"x"})", 400,
         "common.validation_failed"},
        {"unblocking the one who blocked", eve, verb::delete_, "/api/friends/blocks/" + deniz.id, "", 404,
         "friends.block_not_found"},
        {"unblocking a malformed id", deniz, verb::delete_, "/api/friends/blocks/abc", "", 404,
         "friends.block_not_found"},
        {"searching one character", zoe, verb::get, "/api/friends/search?q=a", "", 400,
         "messages.search_query_too_short"},
        {"searching one character among blanks", zoe, verb::get, "/api/friends/search?q=%20a%20%20", "", 400,
         "messages.search_query_too_short"},
        {"searching without a query", zoe, verb::get, "/api/friends/search", "", 400,
         "messages.search_query_too_short"},
        {"searching a text longer than any name", zoe, verb::get,
         "/api/friends/search?q=" + std::string(65, 'a'), "", 400, "common.validation_failed"},
    };
    // Taken after the setup, so the comparison at the end covers just what the refused requests
    // might have written. The cases can share one service because none of them may change it.
    const auto before = social_.service.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(send(c.method, c.target, c.as, c.body), c.status, c.code);
    }
    // An empty token stands for a caller who is not logged in; the body itself is well formed.
    expectError(social_.service.call(verb::post, "/api/friends/requests", {}, targetBody(zoe)), 401,
                "auth.authentication_required");
    EXPECT_EQ(social_.service.snapshot(), before);
}

// Follows one friendship from request to acceptance to removal and checks the answers, the hub
// events and the overviews at each step. eventsSoFar() hands out what arrived since the last call,
// so each read covers one step, and events needed twice are kept in a variable.
TEST_F(FriendRoutes, RequestAcceptAndRemoveTellBothSides) {
    // The hubs connect before the first request, or its events would be missed. deniz, a friend of
    // ada, is the bystander who should hear nothing.
    auto zoeHub = hubOf(zoe);
    auto adaHub = hubOf(ada);
    auto denizHub = hubOf(deniz);

    const auto sent = request(zoe, ada);
    ASSERT_EQ(sent.status, 201U) << sent.body;
    const auto friendshipId = std::string(sent.json().at("friendshipId").as_string());
    // Compared as a whole object, so an additional field would fail the test too.
    // directConversationId is absent, as the pair has no conversation.
    const json::object pending{{"friendshipId", friendshipId},
                               {"requesterId", zoe.id},
                               {"addresseeId", ada.id},
                               {"state", "pending"}};
    EXPECT_EQ(payloadsOf(zoeHub->eventsSoFar(), "FriendshipUpdated"), std::vector<json::value>{pending});
    const auto adaEvents = adaHub->eventsSoFar();
    EXPECT_EQ(payloadsOf(adaEvents, "FriendshipUpdated"), std::vector<json::value>{pending});
    const auto received = payloadsOf(adaEvents, "NotificationCreated");
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].at("type"), json::value("friend_request_received"));
    EXPECT_EQ(received[0].at("friendshipId"), json::value(friendshipId));
    EXPECT_EQ(received[0].at("actor").at("userId"), json::value(zoe.id));
    const auto denizEvents = denizHub->eventsSoFar();
    EXPECT_TRUE(payloadsOf(denizEvents, "FriendshipUpdated").empty()) << "nobody else hears of it";
    EXPECT_TRUE(payloadsOf(denizEvents, "NotificationCreated").empty());
    EXPECT_EQ(userIds(overview(ada).at("incomingRequests")), (std::vector<std::string>{zoe.id}));
    EXPECT_EQ(userIds(overview(zoe).at("outgoingRequests")), (std::vector<std::string>{ada.id}));

    const auto accepted = send(verb::post, "/api/friends/requests/" + friendshipId + "/accept", ada);
    ASSERT_EQ(accepted.status, 200U) << accepted.body;
    EXPECT_EQ(accepted.json().at("directConversationId"), json::value(nullptr));
    // The event repeats the pending one with a new state: the friendshipId stays, and zoe remains
    // the requester although ada acted last.
    auto acceptedEvent = pending;
    acceptedEvent["state"] = "accepted";
    EXPECT_EQ(payloadsOf(adaHub->eventsSoFar(), "FriendshipUpdated"),
              std::vector<json::value>{acceptedEvent});
    const auto zoeEvents = zoeHub->eventsSoFar();
    EXPECT_EQ(payloadsOf(zoeEvents, "FriendshipUpdated"), std::vector<json::value>{acceptedEvent});
    ASSERT_EQ(payloadsOf(zoeEvents, "NotificationCreated").size(), 1U);
    // Now the notification goes the other way: zoe is told, and the actor is ada, who accepted.
    EXPECT_EQ(payloadsOf(zoeEvents, "NotificationCreated")[0].at("actor").at("userId"), json::value(ada.id));
    EXPECT_EQ(notificationTypes(zoe), std::vector<std::string>{"friend_request_accepted"});
    EXPECT_EQ(userIds(overview(zoe).at("friends")), (std::vector<std::string>{ada.id}));
    EXPECT_TRUE(overview(ada).at("incomingRequests").as_array().empty());
    // The request is no longer pending, so a second acceptance finds nothing, even though the
    // friendship with that id lives on.
    expectError(send(verb::post, "/api/friends/requests/" + friendshipId + "/accept", ada), 404,
                "friends.request_not_found");

    ASSERT_EQ(send(verb::delete_, "/api/friends/" + ada.id, zoe).status, 204U);
    // Removal goes by user id, and each side is told the other's: zoe hears of ada, ada of zoe.
    EXPECT_EQ(payloadsOf(zoeHub->eventsSoFar(), "FriendshipRemoved"),
              (std::vector<json::value>{json::object{{"userId", ada.id}}}));
    EXPECT_EQ(payloadsOf(adaHub->eventsSoFar(), "FriendshipRemoved"),
              (std::vector<json::value>{json::object{{"userId", zoe.id}}}));
    EXPECT_TRUE(overview(zoe).at("friends").as_array().empty());
    // The friendship with deniz from the setup must survive.
    EXPECT_EQ(userIds(overview(ada).at("friends")), (std::vector<std::string>{deniz.id}));
}

// When the two already have a direct conversation, its id must turn up in the accept answer, in
// the hub event for the one who asked, and in that user's friend list.
TEST_F(FriendRoutes, AcceptingNamesThePairsDirectConversation) {
    const auto direct = social_.service.repository<conversations::ConversationRepository>()->openDirect(
        SocialService::id(mert), SocialService::id(deniz), "2026-01-07T10:00:00.000Z");
    ASSERT_TRUE(direct);
    auto mertHub = hubOf(mert);
    const auto accepted = requestAction(deniz, verb::post, social_.requestId, "/accept");
    ASSERT_EQ(accepted.status, 200U) << accepted.body;
    EXPECT_EQ(accepted.json().at("directConversationId"), json::value(http::idToString(*direct)));
    const auto updates = payloadsOf(mertHub->eventsSoFar(), "FriendshipUpdated");
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_EQ(updates[0].at("directConversationId"), json::value(http::idToString(*direct)));
    const auto mertFriends = overview(mert).at("friends");
    EXPECT_EQ(mertFriends.at(0).at("directConversationId"), json::value(http::idToString(*direct)));
}

// Takes the pair through pending, rejected, pending in the other direction and cancelled, and
// checks what the two sides see along the way.
TEST_F(FriendRoutes, ARejectedRequestCanBeAskedAgainFromEitherSide) {
    auto mertHub = hubOf(mert);
    ASSERT_EQ(requestAction(deniz, verb::post, social_.requestId, "/reject").status, 204U);
    const auto updates = payloadsOf(mertHub->eventsSoFar(), "FriendshipUpdated");
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_EQ(updates[0].at("state"), json::value("rejected"));
    // A rejected request leaves both overviews, yet search still states "rejected" to the one who
    // asked.
    EXPECT_TRUE(overview(mert).at("outgoingRequests").as_array().empty());
    EXPECT_TRUE(overview(deniz).at("incomingRequests").as_array().empty());
    EXPECT_EQ(search(mert, "deniz").at(0).at("relationshipState"), json::value("rejected"));

    // The pair keeps its one row: the new request from the other side takes it over.
    const auto asked = request(deniz, mert);
    ASSERT_EQ(asked.status, 201U) << asked.body;
    EXPECT_EQ(asked.json().at("friendshipId"), json::value(http::idToString(social_.requestId)));
    EXPECT_EQ(userIds(overview(mert).at("incomingRequests")), (std::vector<std::string>{deniz.id}));
    EXPECT_EQ(search(mert, "deniz").at(0).at("relationshipState"), json::value("incoming"));

    // Withdrawn, it is gone for both.
    ASSERT_EQ(requestAction(deniz, verb::delete_, social_.requestId).status, 204U);
    // Two updates have arrived since the last read, the new request and its withdrawal, so the
    // last one counts.
    EXPECT_EQ(payloadsOf(mertHub->eventsSoFar(), "FriendshipUpdated").back().at("state"),
              json::value("cancelled"));
    EXPECT_TRUE(overview(mert).at("incomingRequests").as_array().empty());
    // A withdrawn request reads as "none", unlike a rejected one.
    EXPECT_EQ(search(mert, "deniz").at(0).at("relationshipState"), json::value("none"));
}

// ada blocks a friend, blocks again and then lifts the block. The steps check in turn that the
// friendship ends for both, that the repeat has no effect, and that the pair can start over with a
// request.
TEST_F(FriendRoutes, ABlockEndsTheFriendshipAndHidesTheBlocker) {
    auto adaHub = hubOf(ada);
    auto denizHub = hubOf(deniz);
    const auto block = [&] { return send(verb::post, "/api/friends/blocks", ada, targetBody(deniz)); };
    ASSERT_EQ(block().status, 204U);
    const json::object blocked{{"blockerId", ada.id}, {"blockedId", deniz.id}, {"isBlocked", true}};
    // Both sides get the same block event, plus one FriendshipRemoved because they were friends
    // until now.
    for (auto* hub : {adaHub.get(), denizHub.get()}) {
        const auto events = hub->eventsSoFar();
        EXPECT_EQ(payloadsOf(events, "UserBlockUpdated"), std::vector<json::value>{blocked});
        EXPECT_EQ(payloadsOf(events, "FriendshipRemoved").size(), 1U);
    }
    EXPECT_TRUE(overview(deniz).at("friends").as_array().empty());
    EXPECT_EQ(userIds(overview(deniz).at("blockedByUsers")), (std::vector<std::string>{ada.id}));
    EXPECT_EQ(userIds(overview(ada).at("blockedUsers")), (std::vector<std::string>{deniz.id}));

    // The blocker is out of the blocked one's reach; the blocker still finds them, marked.
    EXPECT_TRUE(search(deniz, "ada").as_array().empty());
    EXPECT_EQ(search(ada, "deniz").at(0).at("relationshipState"), json::value("blocked"));
    expectError(request(deniz, ada), 404, "messages.user_unavailable");
    // The time is kept to show that blocking again does not rewrite it.
    const auto blockedAt = overview(ada).at("blockedUsers").at(0).at("blockedAt");
    ASSERT_EQ(block().status, 204U) << "blocking again changes nothing and tells nobody";
    EXPECT_EQ(overview(ada).at("blockedUsers").at(0).at("blockedAt"), blockedAt);

    ASSERT_EQ(send(verb::delete_, "/api/friends/blocks/" + deniz.id, ada).status, 204U);
    auto unblocked = blocked;
    unblocked["isBlocked"] = false;
    // Exactly one event since the last read: had the repeated block sent one, it would stand here
    // first.
    EXPECT_EQ(payloadsOf(denizHub->eventsSoFar(), "UserBlockUpdated"), std::vector<json::value>{unblocked});
    EXPECT_TRUE(overview(deniz).at("blockedByUsers").as_array().empty());
    // The 201 shows that the block is gone and that lifting it did not restore the friendship,
    // which would have answered 409.
    EXPECT_EQ(request(deniz, ada).status, 201U);
}

// Here the addressee blocks the requester. The request must vanish from both overviews, and its id
// must no longer be open to acceptance.
TEST_F(FriendRoutes, ABlockWithdrawsAPendingRequest) {
    ASSERT_EQ(send(verb::post, "/api/friends/blocks", deniz, targetBody(mert)).status, 204U);
    EXPECT_TRUE(overview(deniz).at("incomingRequests").as_array().empty());
    EXPECT_TRUE(overview(mert).at("outgoingRequests").as_array().empty());
    expectError(requestAction(deniz, verb::post, social_.requestId, "/accept"), 404,
                "friends.request_not_found");
}

// Gives deniz people in different relations, puts them all online and reads the states from a
// single search, so that a difference in presence can come only from what each shares with deniz.
TEST_F(FriendRoutes, SearchStatesEveryRelationAndShowsPresenceOnlyToThoseWhoShareSomething) {
    // The setup has nobody for "rejected" or for a stranger who shares a server; kim and lea fill
    // these places.
    auto kim = social_.service.signUp("kim");
    auto lea = social_.service.signUp("lea");
    // Capitals in the names: matching ignores case.
    const std::pair<const Account*, const char*> names[] = {
        {&deniz, "Crew Deniz"}, {&ada, "Crew Ada"}, {&mert, "Crew Mert"}, {&eve, "Crew Eve"},
        {&zoe, "Crew Zoe"},     {&kim, "Crew Kim"}, {&lea, "Crew Lea"},
    };
    for (const auto& [account, name] : names) rename(*account, name);
    ASSERT_EQ(request(deniz, zoe).status, 201U);
    const auto kimAsked = request(kim, deniz);
    ASSERT_EQ(kimAsked.status, 201U);
    ASSERT_EQ(send(verb::post,
                   "/api/friends/requests/" + std::string(kimAsked.json().at("friendshipId").as_string()) +
                       "/reject",
                   deniz)
                  .status,
              204U);
    // lea shares a server with deniz; everyone is online.
    const auto server = social_.service.callJson(verb::post, "/api/servers", deniz.accessToken,
                                                 json::object{{"name", "Den"}});
    ASSERT_EQ(server.status, 201U) << server.body;
    // Added straight through the repository, so lea needs no invitation.
    ASSERT_TRUE(social_.service.repository<servers::ServerRepository>()->addMember(
        http::idFromString(server.json().at("id").as_string()).value(), SocialService::id(lea)));
    // Holds the connections open until the test ends; if they closed, everyone would be offline
    // and the presence checks would prove nothing.
    std::vector<std::unique_ptr<HubTestClient>> hubs;
    for (const auto* account : {&ada, &mert, &eve, &zoe, &kim, &lea}) hubs.push_back(hubOf(*account));

    const auto results = search(deniz, "cREW");
    // Each result becomes one line of name, relation and status, with "with id" added when a
    // friendshipId is present. The pending requests alone carry one: mert gives "Crew Mert
    // incoming online with id", while ada gives "Crew Ada friends online".
    std::vector<std::string> seen;
    for (const auto& result : results.as_array()) {
        seen.push_back(std::string(result.at("displayName").as_string()) + " " +
                       std::string(result.at("relationshipState").as_string()) + " " +
                       std::string(result.at("status").as_string()) +
                       (result.at("friendshipId").is_null() ? "" : " with id"));
    }
    // Ordered by name; never the caller. Friends, the group's mert and the server's lea show presence.
    EXPECT_EQ(seen, (std::vector<std::string>{"Crew Ada friends online", "Crew Eve blocked offline",
                                              "Crew Kim rejected offline", "Crew Lea none online",
                                              "Crew Mert incoming online with id",
                                              "Crew Zoe outgoing offline with id"}));
    // Index 4 is mert: the order is Ada, Eve, Kim, Lea, Mert, Zoe.
    EXPECT_EQ(results.at(4).at("friendshipId"), json::value(http::idToString(social_.requestId)));
    EXPECT_EQ(overview(deniz).at("outgoingRequests").at(0).at("user").at("status"), json::value("offline"))
        << "a request sent shows no presence of a stranger";

    // Eve never finds deniz, who blocked her.
    const auto forEve = userIds(search(eve, "crew"));
    // Seven accounts, less eve as the caller and deniz as the blocker, leave five.
    EXPECT_EQ(forEve.size(), 5U);
    EXPECT_EQ(std::ranges::find(forEve, deniz.id), forEve.end());
    // Prefix matches come first, even before a name that sorts earlier.
    rename(lea, "Akin");
    // "Akin" has "ki" only in the middle and would sort before "Crew Kim", yet kim has to come
    // first.
    EXPECT_EQ(userIds(search(zoe, "ki")), (std::vector<std::string>{kim.id, lea.id}));
}

TEST_F(FriendRoutes, ProfilesHideBlockersAndStrangersPresence) {
    auto zoeHub = hubOf(zoe);
    auto adaHub = hubOf(ada);
    const auto unknown = social_.get("/api/users/" + http::idToString(987654321) + "/profile", eve);
    const auto blocker = social_.get("/api/users/" + deniz.id + "/profile", eve);
    EXPECT_EQ(blocker.status, 404U);
    // Comparing the bodies as well as the status makes sure that no wording tells a block from a
    // missing account.
    EXPECT_EQ(blocker.body, unknown.body);
    EXPECT_EQ(social_.get("/api/users/" + eve.id + "/profile", deniz).status, 200U)
        << "the blocker still looks";

    // zoe is connected all along, so "offline" is what deniz is shown as a stranger; zoe's own
    // view below says "online".
    EXPECT_EQ(social_.get("/api/users/" + zoe.id + "/profile", deniz).json().at("status"),
              json::value("offline"));
    EXPECT_EQ(social_.get("/api/users/" + ada.id + "/profile", deniz).json().at("status"),
              json::value("online"));
    EXPECT_EQ(social_.get("/api/users/" + zoe.id + "/profile", zoe).json().at("status"),
              json::value("online"));
}

TEST_F(FriendRoutes, FriendsHearPresenceChanges) {
    auto denizHub = hubOf(deniz);
    auto zoeHub = hubOf(zoe);
    // Opened last, so deniz and zoe are already listening when ada connects.
    auto adaHub = hubOf(ada);
    const auto changed = social_.service.callJson(verb::patch, "/api/users/me", ada.accessToken,
                                                  json::object{{"status", "dnd"}});
    ASSERT_EQ(changed.status, 200U) << changed.body;
    const auto heard = payloadsOf(denizHub->eventsSoFar(), "FriendPresenceChanged");
    ASSERT_FALSE(heard.empty());
    // ada's connecting may have sent an event of its own, so the last one is checked.
    EXPECT_EQ(heard.back(), (json::object{{"userId", ada.id}, {"status", "dnd"}}));
    // zoe shares nothing with ada, so neither the connection nor the new status may reach zoe.
    EXPECT_TRUE(payloadsOf(zoeHub->eventsSoFar(), "FriendPresenceChanged").empty());
}

// One message from deniz mentions ada and zoe and replies to ada, who has blocked deniz by then.
// The notification zoe gets shows that mentions work, so ada's empty list comes down to the block.
TEST_F(FriendRoutes, MentionsAndRepliesSkipWhoBlockedTheAuthor) {
    const auto server = social_.service.callJson(verb::post, "/api/servers", deniz.accessToken,
                                                 json::object{{"name", "Den"}});
    ASSERT_EQ(server.status, 201U) << server.body;
    const auto serverId = std::string(server.json().at("id").as_string());
    auto servers = social_.service.repository<servers::ServerRepository>();
    for (const auto* member : {&ada, &zoe})
        ASSERT_TRUE(servers->addMember(http::idFromString(serverId).value(), SocialService::id(*member)));
    // The new server already has a channel; the first one listed serves for both messages.
    const auto channelId = std::string(
        social_.get("/api/servers/" + serverId + "/channels", deniz).json().at(0).at("id").as_string());
    // Requires 201 each time, so the block must not stop the message itself, only what it would
    // tell ada.
    const auto post = [&](const Account& as, const json::object& message) {
        const auto answer = social_.service.callJson(verb::post, "/api/channels/" + channelId + "/messages",
                                                     as.accessToken, message);
        EXPECT_EQ(answer.status, 201U) << answer.body;
        return answer.json();
    };
    const auto question = post(ada, {{"content", "question?"}});
    ASSERT_EQ(send(verb::post, "/api/friends/blocks", ada, targetBody(deniz)).status, 204U);

    post(deniz,
         {{"content", "<@" + ada.id + "> <@" + zoe.id + ">"}, {"replyToMessageId", question.at("id")}});
    EXPECT_TRUE(notificationTypes(ada).empty());
    EXPECT_EQ(notificationTypes(zoe), std::vector<std::string>{"user_tagged"});
}

}  // namespace
}  // namespace parlune::service::testkit
