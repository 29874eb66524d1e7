/*
 * Checks the user routes by sending requests as registered accounts and comparing the answers with
 * what the server's upload store, relations and hub recorded. Each test builds its own server and
 * signs its accounts up first, because ids and access tokens exist only after registration.
 * Profile edits, avatars, notes, profile summaries, emojis and presence are covered. Taking the
 * hub's events also empties its record, so the place of such a call matters: before an action it
 * discards older events, after it shows what the action published.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts_test_support.h"
#include "hub/groups.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::AccountsServer;
using testkit::expectError;

// Throws when the member is missing or is not a string, null included, which ends the test as a
// failure. Members that may be null are therefore checked with `is_null()` instead.
std::string text(const boost::json::value& value, std::string_view key) {
    return std::string(value.at(key).as_string());
}

// One registered user and what the tests need of them.
struct Account {
    // Kept as text because it is pasted unchanged into paths, object keys and hub group names.
    std::string id;
    // Passed to `call` to act as this user.
    std::string token;
};

// The token sits at the top of the registration answer and the id inside its `user` member. An
// empty answer gives an account of empty strings, so the test goes on and fails at its later
// checks.
Account signUp(const AccountsServer& server, const std::string& username) {
    const auto answer = server.registerUser(username);
    if (answer.empty()) return {};
    return {text(answer.at("user"), "id"), text(answer, "accessToken")};
}

// All cases run against one account, so a change that slipped through in any of them would still
// be there for the comparison after the loop.
TEST(UsersTest, UpdateMeRefusesBadMembersAndChangesNothing) {
    AccountsServer server;
    const auto alice = signUp(server, "alice");
    // The raw body text is kept, so the later comparison covers each member of the profile,
    // including those no case mentions.
    const auto before = server.call(verb::get, "/api/users/me", alice.token).body;
    // 65 letters is one more than the 64 that the next test gets accepted. Where a text and its
    // clear flag come together, the answer has to blame the flag, not the text.
    const struct {
        const char* name;
        boost::json::object body;
        // The member that the answer must name in `metadata.field`.
        const char* field;
    } cases[] = {
        {"blank display name", {{"displayName", "   "}}, "displayName"},
        {"display name too long", {{"displayName", std::string(65, 'x')}}, "displayName"},
        {"display name not text", {{"displayName", 7}}, "displayName"},
        {"pronouns too long", {{"pronouns", std::string(33, 'p')}}, "pronouns"},
        {"about me too long", {{"aboutMe", std::string(1001, 'a')}}, "aboutMe"},
        {"text and clear together", {{"aboutMe", "hi"}, {"clearAboutMe", true}}, "clearAboutMe"},
        {"clear flag not a bool", {{"clearPronouns", "yes"}}, "clearPronouns"},
        {"unknown presence", {{"status", "away"}}, "status"},
        {"presence not text", {{"status", 1}}, "status"},
        {"privacy flag not a bool",
         {{"allowDirectMessagesFromNonFriends", "no"}},
         "allowDirectMessagesFromNonFriends"},
        // The valid display name travels with the bad member and must not be applied alone.
        {"one bad member of several", {{"displayName", "New"}, {"status", "busy"}}, "status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = server.call(verb::patch, "/api/users/me", alice.token, c.body);
        expectError(answer, 400, "common.validation_failed");
        EXPECT_EQ(text(answer.json().at("metadata"), "field"), c.field);
    }
    EXPECT_EQ(server.call(verb::get, "/api/users/me", alice.token).body, before);
    // An array is well-formed JSON but not an object, so it gets a different code from a bad
    // member.
    expectError(server.call(verb::patch, "/api/users/me", alice.token, boost::json::array{}), 400,
                "common.invalid_json");
}

// Follows one profile through two edits, the second of which leaves some members out to show that
// an absent member is not the same as a cleared one.
TEST(UsersTest, UpdateMeAppliesTrimsAndClears) {
    AccountsServer server;
    const auto alice = signUp(server, "alice");
    // Uses EXPECT because ASSERT cannot be used in a lambda that returns a value. After a refusal
    // the error body is returned, and reading a missing member from it throws.
    const auto patch = [&](boost::json::object body) {
        const auto answer = server.call(verb::patch, "/api/users/me", alice.token, body);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json();
    };

    // Limits count characters as the client does: 64 two-byte letters are 64 characters.
    std::string turkish;
    // Each letter takes two bytes in UTF-8, so the name is 128 bytes long and a limit on bytes
    // would refuse it. With the three blanks added below it is 67 characters, so it passes only if
    // trimming comes before counting.
    for (int i = 0; i < 64; ++i) turkish += "ğ";
    auto user = patch({{"displayName", "  " + turkish + " "},
                       {"aboutMe", "  Tea, books.  "},
                       {"pronouns", "she/her"},
                       {"allowDirectMessagesFromNonFriends", false},
                       {"status", "dnd"}});
    EXPECT_EQ(text(user, "displayName"), turkish);
    EXPECT_EQ(text(user, "aboutMe"), "Tea, books.");
    EXPECT_EQ(text(user, "pronouns"), "she/her");
    EXPECT_FALSE(user.at("allowDirectMessagesFromNonFriends").as_bool());
    EXPECT_EQ(text(user, "status"), "offline") << "the preference shows only while connected to the hub";

    // Blank pronouns clear the value just as a clear flag does, whereas a blank display name is
    // refused in the test above.
    user = patch({{"clearAboutMe", true}, {"pronouns", "   "}});
    EXPECT_TRUE(user.at("aboutMe").is_null());
    EXPECT_TRUE(user.at("pronouns").is_null());
    EXPECT_EQ(text(user, "displayName"), turkish) << "members left out keep their value";
    // Compares parsed JSON, so the order of members does not matter; the PATCH answer has to be
    // the same profile a later GET gives.
    EXPECT_EQ(server.call(verb::get, "/api/users/me", alice.token).json(), user);
}

// Walks the upload in its required order: open a session, have the object uploaded, then complete
// with its key. No file is sent here; `markUploaded` takes the place of the client's transfer.
TEST(UsersTest, AvatarUploadCompletesReplacesAndRemoves) {
    AccountsServer server;
    const auto alice = signUp(server, "alice");
    const auto bob = signUp(server, "bob");
    // The name and size are the same in each session, so the content type alone decides between
    // acceptance and refusal.
    const auto session = [&](const std::string& token, const std::string& contentType) {
        return server.call(
            verb::post, "/api/users/me/avatar/upload-session", token,
            boost::json::object{{"fileName", "me.png"}, {"contentType", contentType}, {"size", 2048}});
    };
    const auto complete = [&](const std::string& token, const std::string& key) {
        return server.call(verb::post, "/api/users/me/avatar/complete", token,
                           boost::json::object{{"objectKey", key}});
    };

    // This is the first session on the server, so the rules read next can only come from this
    // refused request.
    expectError(session(alice.token, "image/gif"), 400, "common.validation_failed");
    const auto rules = server.uploads().lastRules();
    EXPECT_EQ(rules.allowedContentTypes, (std::vector<std::string>{"image/png", "image/jpeg", "image/webp"}));
    // 8 shifted left by 20 bits is 8,388,608 bytes, or 8 MiB.
    EXPECT_EQ(rules.maxBytes, 8U << 20U);
    EXPECT_TRUE(rules.isPublic);
    expectError(server.call(verb::post, "/api/users/me/avatar/upload-session", alice.token,
                            boost::json::object{{"fileName", "me.png"}}),
                400, "common.validation_failed");

    const auto first = session(alice.token, "image/png");
    ASSERT_EQ(first.status, 200U) << first.body;
    const std::string firstKey = text(first.json(), "objectKey");
    // The slash after the id matters: without it, a key of user 12 would also match the prefix of
    // user 1.
    EXPECT_TRUE(firstKey.starts_with("avatars/" + alice.id + "/")) << firstKey;
    EXPECT_TRUE(first.json().at("fields").is_object());

    // Not uploaded yet, then someone else's upload.
    expectError(complete(alice.token, firstKey), 400, "common.validation_failed");
    // Marked before bob tries, so his refusal can only come from the key belonging to alice and
    // not from a missing upload.
    server.uploads().markUploaded(firstKey, "image/png");
    expectError(complete(bob.token, firstKey), 400, "common.validation_failed");
    EXPECT_TRUE(server.uploads().attached().empty()) << "a refused completion keeps nothing";
    // Drops whatever was published up to now, so that `events[0]` below belongs to the completion.
    server.hub().takeEvents();
    const auto completed = complete(alice.token, firstKey);
    ASSERT_EQ(completed.status, 200U) << completed.body;
    EXPECT_EQ(server.uploads().attached(), std::vector<std::string>{firstKey});
    EXPECT_EQ(text(completed.json(), "avatarUrl"), "http://storage.test/" + firstKey);
    const auto events = server.hub().takeEvents();
    // Stops here when nothing was published, since the lines below index the first event.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].name, "UserProfileUpdated");
    EXPECT_EQ(events[0].target, hub::userGroup(alice.id));
    EXPECT_EQ(text(events[0].arguments[0], "avatarUrl"), "http://storage.test/" + firstKey);

    // A new avatar removes the object of the old one.
    const std::string secondKey = text(session(alice.token, "image/webp").json(), "objectKey");
    server.uploads().markUploaded(secondKey, "image/webp");
    ASSERT_EQ(complete(alice.token, secondKey).status, 200U);
    EXPECT_EQ(server.uploads().removed(), std::vector<std::string>{firstKey});

    // Removing the avatar deletes its object as well as the URL. `removed()` keeps its whole
    // history, so the list below holds the first key from the replacement and the second from this
    // call.
    const auto removed = server.call(verb::delete_, "/api/users/me/avatar", alice.token);
    ASSERT_EQ(removed.status, 200U) << removed.body;
    EXPECT_TRUE(removed.json().at("avatarUrl").is_null());
    EXPECT_EQ(server.uploads().removed(), (std::vector<std::string>{firstKey, secondKey}));
}

// A note belongs to a pair of writer and subject, so alice and carol each hold their own about bob
// under the same path.
TEST(UsersTest, NotesAreVisibleOnlyToTheirWriter) {
    AccountsServer server;
    const auto alice = signUp(server, "alice");
    const auto bob = signUp(server, "bob");
    const auto carol = signUp(server, "carol");
    const std::string aboutBob = "/api/users/" + bob.id + "/note";
    const auto save = [&](const std::string& token, const std::string& path, const std::string& content) {
        return server.call(verb::put, path, token, boost::json::object{{"content", content}});
    };
    // Expects 200 even where no note exists: a missing note reads as empty content, not as 404.
    const auto read = [&](const std::string& token, const std::string& path) {
        const auto answer = server.call(verb::get, path, token);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return text(answer.json(), "content");
    };

    EXPECT_EQ(read(alice.token, aboutBob), "");
    const auto saved = save(alice.token, aboutBob, "  met at the tea meetup \n");
    ASSERT_EQ(saved.status, 200U) << saved.body;
    EXPECT_EQ(text(saved.json(), "content"), "met at the tea meetup");
    EXPECT_EQ(read(alice.token, aboutBob), "met at the tea meetup");
    EXPECT_EQ(read(carol.token, aboutBob), "");
    // Bob is the subject of the note, yet he gets the same empty answer as any other reader and so
    // cannot tell that one exists.
    EXPECT_EQ(read(bob.token, aboutBob), "");
    // Carol writes to the very path alice used; the read after it shows that alice's text was not
    // overwritten.
    ASSERT_EQ(save(carol.token, aboutBob, "carol's own").status, 200U);
    EXPECT_EQ(read(alice.token, aboutBob), "met at the tea meetup");

    // 512 characters as the client counts them: an emoji is two.
    std::string emojis;
    // 256 emojis of two units each make exactly 512, although they take 1,024 bytes in UTF-8. The
    // extra "x" below makes 513 and is refused, and the read after that still finds the accepted
    // text.
    for (int i = 0; i < 256; ++i) emojis += "😀";
    EXPECT_EQ(save(alice.token, aboutBob, emojis).status, 200U);
    expectError(save(alice.token, aboutBob, emojis + "x"), 400, "common.validation_failed");
    EXPECT_EQ(read(alice.token, aboutBob), emojis);

    // Blank content trims down to nothing and so empties the note, while a body without `content`
    // is an error and not a way to clear it.
    ASSERT_EQ(save(alice.token, aboutBob, "   ").status, 200U);
    EXPECT_EQ(read(alice.token, aboutBob), "");
    expectError(server.call(verb::put, aboutBob, alice.token, boost::json::object{}), 400,
                "common.validation_failed");
    // 999 is a well-formed id that no account here has, and "nope" is no id at all; both get the
    // same 404.
    expectError(save(alice.token, "/api/users/999/note", "ghost"), 404, "common.not_found");
    expectError(server.call(verb::get, "/api/users/nope/note", alice.token), 404, "common.not_found");
}

TEST(UsersTest, ProfileSummaryCombinesTheUserWithTheirRelations) {
    // The test keeps its own pointer to the object the server uses, so it can change the relations
    // while the server runs. It has to, as bob's id is known only after he signs up.
    auto relations = std::make_shared<testkit::FakeRelations>();
    AccountsServer::Options options;
    options.relations = relations;
    AccountsServer server(options);
    const auto alice = signUp(server, "alice");
    const auto bob = signUp(server, "bob");
    relations->friendId = bob.id;
    relations->servers = {{"7", "Tea House", std::nullopt, 12}};
    relations->friends = {{"3", "carol", "Carol", "http://storage.test/c.png"}};

    const auto summary = server.call(verb::get, "/api/users/" + bob.id + "/profile", alice.token);
    ASSERT_EQ(summary.status, 200U) << summary.body;
    // Parsed before comparing, so neither the line breaks nor the order of members in this literal
    // count. The absent server icon has to arrive as an explicit null, not be left out.
    const auto expected =
        boost::json::parse(R"({"userId":")" + bob.id + R"(","username":"bob","displayName":"bob",
        "avatarUrl":null,"status":"offline","isCurrentUser":false,"isBot":false,"isFriend":true,
        "friendsSince":"2026-05-01T10:00:00.000Z","directConversationId":"55",
        "mutualServers":[{"serverId":"7","name":"Tea House","iconUrl":null,"memberCount":12}],
        "mutualFriends":[{"userId":"3","username":"carol","displayName":"Carol",
                          "avatarUrl":"http://storage.test/c.png"}]})");
    EXPECT_EQ(summary.json(), expected) << summary.body;

    // Only bob is set as a friend, so alice looking at herself gets `isFriend` false and a null
    // date.
    const auto self = server.call(verb::get, "/api/users/" + alice.id + "/profile", alice.token).json();
    EXPECT_TRUE(self.at("isCurrentUser").as_bool());
    EXPECT_FALSE(self.at("isFriend").as_bool());
    EXPECT_TRUE(self.at("friendsSince").is_null());
    expectError(server.call(verb::get, "/api/users/424242/profile", alice.token), 404, "common.not_found");

    // `isExternal` is not among the values given here; the answer adds it to them.
    relations->emojis = {{"91", "party", "http://storage.test/e/91.png", false, "7", "Tea House"}};
    const auto emojis = server.call(verb::get, "/api/users/me/emojis", alice.token);
    ASSERT_EQ(emojis.status, 200U);
    EXPECT_EQ(testkit::jsonText(emojis.json()),
              R"([{"id":"91","name":"party","imageUrl":"http://storage.test/e/91.png","isAnimated":false,)"
              R"("isExternal":true,"sourceServerId":"7","sourceServerName":"Tea House"}])");
}

// Sets neither relations nor a hub, so the routes have to answer with false flags and empty lists
// rather than errors.
TEST(UsersTest, WithoutRelationsEverythingIsEmpty) {
    AccountsServer::Options options;
    options.withHub = false;
    AccountsServer server(options);
    const auto alice = signUp(server, "alice");
    const auto bob = signUp(server, "bob");
    const auto summary = server.call(verb::get, "/api/users/" + bob.id + "/profile", alice.token).json();
    EXPECT_FALSE(summary.at("isFriend").as_bool());
    EXPECT_TRUE(summary.at("mutualServers").as_array().empty());
    EXPECT_TRUE(summary.at("mutualFriends").as_array().empty());
    EXPECT_EQ(server.call(verb::get, "/api/users/me/emojis", alice.token).body, "[]");
    // Without a hub nobody is connected, and nothing breaks for want of one.
    const auto changed = server.call(verb::patch, "/api/users/me", alice.token,
                                     boost::json::object{{"status", "idle"}, {"displayName", "Alice"}});
    ASSERT_EQ(changed.status, 200U) << changed.body;
    EXPECT_EQ(text(changed.json(), "status"), "offline");
}

// Separates the stored preference from the status others see: the preference can change at any
// time, but it shows and is published only while the user is connected.
TEST(UsersTest, PresenceFollowsTheHubConnection) {
    auto relations = std::make_shared<testkit::FakeRelations>();
    // Two servers, so each visible change has to yield two events, which is why the lists expected
    // below come in pairs.
    relations->serverIds = {"7", "9"};
    AccountsServer::Options options;
    options.relations = relations;
    AccountsServer server(options);
    auto& hub = server.hub();
    const auto alice = signUp(server, "alice");
    const auto me = [&] { return server.call(verb::get, "/api/users/me", alice.token).json(); };
    const auto patch = [&](boost::json::object body) {
        const auto answer = server.call(verb::patch, "/api/users/me", alice.token, body);
        EXPECT_EQ(answer.status, 200U) << answer.body;
    };
    // The PresenceChanged statuses published, each to both servers' groups.
    const auto presenceEvents = [&] {
        std::vector<std::string> statuses;
        // Empties the hub's record, so each call sees only what happened since the last one.
        // Events with another name are skipped and lost too.
        for (const auto& event : hub.takeEvents()) {
            if (event.name != "PresenceChanged") continue;
            EXPECT_TRUE(event.target == hub::serverGroup("7") || event.target == hub::serverGroup("9"))
                << event.target;
            EXPECT_EQ(text(event.arguments[0], "userId"), alice.id);
            statuses.push_back(text(event.arguments[0], "status"));
        }
        return statuses;
    };

    patch({{"status", "idle"}});
    EXPECT_EQ(text(me(), "status"), "offline");
    EXPECT_TRUE(presenceEvents().empty()) << "nothing others see has changed";

    // Connecting publishes the "idle" chosen while offline, which shows that the preference was
    // stored then.
    hub.connect(alice.id);
    EXPECT_EQ(presenceEvents(), (std::vector<std::string>{"idle", "idle"}));
    EXPECT_EQ(text(me(), "status"), "idle");

    patch({{"status", "dnd"}});
    EXPECT_EQ(presenceEvents(), (std::vector<std::string>{"dnd", "dnd"}));
    // Setting the same status again is accepted but publishes nothing.
    patch({{"status", "dnd"}});
    EXPECT_TRUE(presenceEvents().empty());

    patch({{"displayName", "Alice L."}});
    const auto profileEvents = hub.takeEvents();
    // One event for alice's own group, then one for each server in the order of `serverIds`. The
    // exact count also shows that a new name brings no presence event, and it guards the indexes
    // below.
    ASSERT_EQ(profileEvents.size(), 3U);
    EXPECT_EQ(profileEvents[0].target, hub::userGroup(alice.id));
    EXPECT_EQ(profileEvents[2].target, hub::serverGroup("9"));
    EXPECT_EQ(
        testkit::jsonText(profileEvents[1].arguments),
        R"([{"userId":")" + alice.id + R"(","username":"alice","displayName":"Alice L.","avatarUrl":null}])");

    // The last preference was "dnd", but without a connection others see "offline".
    hub.disconnect(alice.id);
    EXPECT_EQ(presenceEvents(), (std::vector<std::string>{"offline", "offline"}));
    EXPECT_EQ(text(me(), "status"), "offline");

    // Checked before the call, as the lookup itself may be unset. It has to give the display name
    // as edited above, not the one from registration, and nothing for an unknown id.
    ASSERT_TRUE(hub.typingLookup());
    const auto typing = hub.typingLookup()(alice.id);
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->username, "alice");
    EXPECT_EQ(typing->displayName, "Alice L.");
    EXPECT_FALSE(hub.typingLookup()("999"));
}

}  // namespace
