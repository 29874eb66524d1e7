/*
 * Exercises the read routes that deliver a server to a client: the record, categories, channels,
 * members, read states, roles, commands and voice state. A test signs people up and creates a
 * server over HTTP, adds members through the repository and the remaining rows through SQL, then
 * reads the routes back as JSON. The tests share no data, since each runs on its own service.
 * Besides the shapes, they check who may read, how the member directory pages, and that the hub's
 * channel groups follow the same view permission as the routes. The last test does this over live
 * hub connections.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "accounts_test_support.h"
#include "auth/tokens.h"
#include "full_service_test_support.h"
#include "http/json_util.h"
#include "hub_test_client.h"
#include "servers/permissions.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// Suffixes put after "/api/servers/<id>"; the empty one is the server record itself. A read route
// listed here gets the checks for strangers, bad ids and missing tokens without further code.
constexpr const char* kBundlePaths[] = {
    "",
    "/channels/categories",
    "/channels",
    "/members",
    "/members/directory?limit=120",
    "/read-states",
    "/roles",
    "/commands",
    "/voice-state",
};

// An id that does not parse makes value() throw, so the test stops there instead of going on with
// a wrong row number.
std::int64_t toId(const std::string& text) {
    return http::idFromString(text).value();
}

class ServerBundle : public ::testing::Test {
  protected:
    ServerBundle() : service_(withServers()) {}

    // Static because it runs while service_ is still being initialised, before the fixture is
    // complete.
    static AccountsServer::Options withServers() {
        AccountsServer::Options options;
        options.withServers = true;
        return options;
    }

    // Keeps the id in the text form the API uses; rowId() turns it into the number that SQL and
    // the repositories take.
    struct Person {
        std::string id;
        std::string token;
        [[nodiscard]] std::int64_t rowId() const { return toId(id); }
    };
    // Goes through the real registration, so the token is one the service accepts on later calls.
    Person signUp(const std::string& username) {
        const auto auth = service_.registerUser(username);
        return {std::string(auth.at("user").at("id").as_string()),
                std::string(auth.at("accessToken").as_string())};
    }
    // Uses EXPECT because the ASSERT macros only work in functions returning void. The owner needs
    // no join() afterwards: creating the server makes them a member.
    std::string createServer(const Person& owner) {
        const auto created =
            service_.call(verb::post, "/api/servers", owner.token, json::object{{"name", "Night Owls"}});
        EXPECT_EQ(created.status, 201U) << created.body;
        return std::string(created.json().at("id").as_string());
    }
    // Adds the member directly through the repository. A failed ASSERT here leaves only this
    // helper, and the test itself goes on.
    void join(const std::string& serverId, const Person& person) {
        auto servers = service_.server().app().context().services.find<servers::ServerRepository>();
        ASSERT_TRUE(servers && servers->addMember(toId(serverId), person.rowId()));
    }
    // Writes what no route writes yet (roles, commands, read positions); answers the new row id.
    template <typename... Values>
    std::int64_t sql(std::string_view text, const Values&... values) {
        // The values fill ?1, ?2 and so on in the order given. A number that appears twice in the
        // statement takes the same value both times, which lets one call insert two permissions
        // for one role.
        return runSql(service_.server(), text, values...);
    }
    // Any status but 200 is recorded as a failure with the path and body, and the caller gets a
    // JSON null. walkDirectory looks for that null before reading on.
    json::value get(const Person& person, const std::string& path) {
        const auto answer = service_.call(verb::get, path, person.token);
        EXPECT_EQ(answer.status, 200U) << path << ": " << answer.body;
        return answer.status == 200U ? answer.json() : json::value();
    }
    // The user ids of the directory, page by page with `limit`, checking each page's size.
    std::vector<std::string> walkDirectory(const Person& person, const std::string& serverId, int limit) {
        std::vector<std::string> ids;
        std::string cursor;
        // The bound turns a cursor that never runs out into a failure instead of an endless loop.
        // The longest walk here needs far fewer: eight members at limit 1.
        for (int page = 0; page < 100; ++page) {
            auto path = "/api/servers/" + serverId + "/members/directory?limit=" + std::to_string(limit);
            if (!cursor.empty()) path += "&cursor=" + cursor;
            const auto answer = get(person, path);
            // get() has already recorded the failure, so the walk just stops with what it has.
            if (!answer.is_object()) return ids;
            const auto& members = answer.at("members").as_array();
            for (const auto& member : members) ids.emplace_back(member.at("userId").as_string());
            // Checked before the size, because the last page may be short. With 8 members and
            // limit 3 the pages hold 3, 3 and 2, and only the first two must be full. A full page
            // followed by an empty one would pass as well.
            if (answer.at("nextCursor").is_null()) return ids;
            EXPECT_EQ(members.size(), static_cast<std::size_t>(limit)) << "only the last page is short";
            cursor = std::string(answer.at("nextCursor").as_string());
        }
        ADD_FAILURE() << "the directory never ended";
        return ids;
    }

    // googletest builds a new fixture for each test, so accounts such as "owner" can be registered
    // again without clashing.
    AccountsServer service_;
};

// Copies the strings out, so the result outlives the JSON it came from. Order is kept, which makes
// the comparisons below sensitive to it.
std::vector<std::string> texts(const json::value& array) {
    std::vector<std::string> result;
    for (const auto& item : array.as_array()) result.emplace_back(item.as_string());
    return result;
}

TEST_F(ServerBundle, ANewServerStartsWithATextAndAVoiceCategory) {
    const auto owner = signUp("owner");
    const auto serverId = createServer(owner);
    const auto base = "/api/servers/" + serverId;

    const auto categories = get(owner, base + "/channels/categories").as_array();
    // ASSERT, because the lines below index into the array and must not run on a shorter one.
    ASSERT_EQ(categories.size(), 2U);
    EXPECT_EQ(categories[0].at("name"), "Text Channels");
    EXPECT_EQ(categories[0].at("position"), 0);
    EXPECT_EQ(categories[0].at("serverId"), json::value(serverId));
    EXPECT_EQ(categories[1].at("name"), "Voice Channels");
    EXPECT_EQ(categories[1].at("position"), 1);

    const auto channels = get(owner, base + "/channels").as_array();
    ASSERT_EQ(channels.size(), 2U);
    // Takes the category as a whole value, so the link is checked against the id the categories
    // route gave and not against a fixed number.
    const auto expectChannel = [&](const json::value& channel, const char* name, const char* type,
                                   const json::value& category) {
        EXPECT_EQ(channel.at("name"), name);
        EXPECT_EQ(channel.at("type"), type);
        EXPECT_EQ(channel.at("categoryId"), category.at("id"));
        EXPECT_EQ(channel.at("serverId"), json::value(serverId));
        // Positions count within a category. Both channels are the first of their own, so both
        // stand at 0.
        EXPECT_EQ(channel.at("position"), 0);
        EXPECT_TRUE(channel.at("topic").is_null());
        EXPECT_EQ(channel.at("slowmodeSeconds"), 0);
        // The reader is the owner, who holds every known permission. Comparing with
        // kPermissionNames keeps this right when a permission is added.
        EXPECT_EQ(channel.at("effectivePermissions").as_array().size(), servers::kPermissionNames.size());
    };
    expectChannel(channels[0], "general", "text", categories[0]);
    expectChannel(channels[1], "General", "voice", categories[1]);
}

TEST_F(ServerBundle, AMemberLoadsEveryPartOfTheServerInTheShapesTheClientReads) {
    const auto owner = signUp("owner");
    const auto member = signUp("member");
    const auto bot = signUp("dicebot");
    const auto serverId = createServer(owner);
    const auto server = toId(serverId);
    join(serverId, member);
    join(serverId, bot);
    // Filtering by user alone is enough here and in the next statement, because these users belong
    // to no other server.
    sql("UPDATE users SET is_bot = 1 WHERE id = ?1", bot.rowId());
    sql("UPDATE server_members SET nickname = 'Mia' WHERE user_id = ?1", member.rowId());
    // The new row's id comes back and ties the permissions, the membership and the later role
    // comparisons to this role.
    const auto moderators =
        sql("INSERT INTO roles (server_id, name, color_hex, position, display_separately, mentionable)"
            " VALUES (?1, 'Moderators', '#FFAA00', 1, 1, 1)",
            server);
    // Inserted with ManageMessages first on purpose or not, the roles route must answer
    // KickMembers first, so its order cannot come from insertion.
    sql("INSERT INTO role_permissions (role_id, permission) VALUES (?1, 'ManageMessages'), (?1, "
        "'KickMembers')",
        moderators);
    sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", server, member.rowId(),
        moderators);
    // The command belongs to the bot's user row, which is where the answer's botDisplayName and
    // botAvatarUrl come from.
    const auto roll =
        sql("INSERT INTO server_commands (server_id, bot_user_id, name, description)"
            " VALUES (?1, ?2, 'roll', 'Rolls dice')",
            server, bot.rowId());
    sql("INSERT INTO server_command_options (command_id, position, name, required)"
        " VALUES (?1, 0, 'sides', 1), (?1, 1, 'count', 0)",
        roll);
    // Makes this member count as online. It has to happen before the member list is read; nobody
    // else is connected, so the owner shows as offline.
    service_.hub().connect(member.id);

    const auto base = "/api/servers/" + serverId;
    const auto record = get(member, base);
    const auto channels = get(member, base + "/channels").as_array();
    ASSERT_EQ(channels.size(), 2U);
    const auto textChannel = std::string(channels[0].at("id").as_string());
    const auto voiceChannel = std::string(channels[1].at("id").as_string());
    // Marks the text channel as read up to message 42. The test writes no messages, so the unread
    // count expected below is 0.
    sql("INSERT INTO channel_read_states (user_id, channel_id, last_read_message_id, last_read_at)"
        " VALUES (?1, ?2, 42, '2026-05-01T10:00:00.000Z')",
        member.rowId(), toId(textChannel));

    // Without overrides a channel grants what the server grants: the built-in role and Moderators.
    const auto serverWide = texts(record.at("currentUserPermissions"));
    // The two extra are ManageMessages and KickMembers from Moderators. The sum holds only while
    // neither belongs to the default permissions, because a permission granted twice is listed
    // once.
    EXPECT_EQ(serverWide.size(), servers::kDefaultEveryonePermissions.size() + 2);
    EXPECT_EQ(texts(channels[0].at("effectivePermissions")), serverWide);
    EXPECT_EQ(get(member, base + "/channels/categories").as_array().size(), 2U);

    const auto members = get(member, base + "/members");
    const auto directory = get(member, base + "/members/directory?limit=120");
    // Three members fit easily in a page of 120, so the paged route and the plain one must give
    // the same array, field by field and in the same order.
    EXPECT_EQ(directory.at("members"), members) << "one page holds everybody";
    EXPECT_TRUE(directory.at("nextCursor").is_null());
    ASSERT_EQ(members.as_array().size(), 3U);
    // Directory order is by the listed name: dicebot, Mia (nickname), owner.
    const auto& botRow = members.as_array()[0];
    const auto& memberRow = members.as_array()[1];
    const auto& ownerRow = members.as_array()[2];
    EXPECT_EQ(botRow.at("userId"), json::value(bot.id));
    EXPECT_EQ(botRow.at("isBot"), true);
    EXPECT_EQ(memberRow.at("nickname"), "Mia");
    EXPECT_EQ(memberRow.at("username"), "member");
    EXPECT_EQ(memberRow.at("status"), "online");
    // The built-in role is not listed among a member's roles, though everyone has it; only
    // Moderators appears.
    EXPECT_EQ(texts(memberRow.at("roleIds")), std::vector<std::string>{http::idToString(moderators)});
    EXPECT_EQ(memberRow.at("isOwner"), false);
    EXPECT_EQ(ownerRow.at("isOwner"), true);
    EXPECT_EQ(ownerRow.at("status"), "offline") << "not connected to the hub";
    EXPECT_TRUE(ownerRow.at("nickname").is_null());
    EXPECT_TRUE(ownerRow.at("avatarUrl").is_null());
    EXPECT_TRUE(ownerRow.at("timedOutUntil").is_null());
    EXPECT_EQ(ownerRow.at("isMuted"), false);
    EXPECT_EQ(ownerRow.at("isTextMuted"), false);
    EXPECT_EQ(ownerRow.at("mentionsEnabled"), true);
    EXPECT_TRUE(ownerRow.at("joinedAt").is_string());
    EXPECT_TRUE(ownerRow.at("displayName").is_string());

    // Only the text channel has an entry; the voice channel gets none. The message id is text with
    // the row number in hexadecimal at its end: 42 is 2 * 16 + 10, hence 2a.
    EXPECT_EQ(
        get(member, base + "/read-states"),
        json::parse(
            R"([{"channelId":")" + textChannel +
            R"(","unreadCount":0,"firstUnreadAt":null,"firstUnreadMessageId":null,)"
            R"("lastReadAt":"2026-05-01T10:00:00.000Z","lastReadMessageId":"00000000-0000-0000-0000-00000000002a"}])"));

    const auto roles = get(member, base + "/roles").as_array();
    ASSERT_EQ(roles.size(), 2U);
    // Roles come highest position first, so Moderators at 1 stands before the built-in role. One
    // member holds it, hence the count of 1.
    EXPECT_EQ(roles[0], json::parse(R"({"id":")" + http::idToString(moderators) +
                                    R"(","name":"Moderators","colorHex":"#FFAA00","position":1,)"
                                    R"("permissions":["KickMembers","ManageMessages"],)"
                                    R"("displaySeparately":true,"mentionable":true,"isSystemDefault":false,)"
                                    R"("memberCount":1})"));
    EXPECT_EQ(roles[1].at("name"), "@everyone");
    EXPECT_EQ(roles[1].at("isSystemDefault"), true);
    // Nobody was given the built-in role explicitly, yet it counts all three members: owner,
    // member and bot.
    EXPECT_EQ(roles[1].at("memberCount"), 3);
    EXPECT_TRUE(roles[1].at("colorHex").is_null());
    EXPECT_EQ(roles[1].at("permissions").as_array().size(), servers::kDefaultEveryonePermissions.size());

    // The options follow their stored position, 0 for sides and 1 for count, and the stored 1 and
    // 0 of "required" come out as true and false.
    EXPECT_EQ(get(member, base + "/commands"),
              json::parse(R"([{"id":")" + http::idToString(roll) +
                          R"(","name":"roll","description":"Rolls dice","botDisplayName":"dicebot",)"
                          R"("botAvatarUrl":null,"options":[{"name":"sides","required":true},)"
                          R"({"name":"count","required":false}]}])"));
    // A voice channel is listed even while nobody is in it, with an empty participant list.
    EXPECT_EQ(get(member, base + "/voice-state"),
              json::parse(R"([{"channelId":")" + voiceChannel + R"(","participants":[]}])"));
}

TEST_F(ServerBundle, EveryPartAnswersNotFoundToAnyoneButAMember) {
    const auto owner = signUp("owner");
    const auto stranger = signUp("stranger");
    const auto serverId = createServer(owner);
    for (const auto* part : kBundlePaths) {
        SCOPED_TRACE(part);
        // A stranger at a real server, an id without a server and an id that is no number must be
        // answered alike, so the answer does not tell an outsider whether a server exists.
        for (const auto& [who, server] :
             {std::pair{stranger, serverId}, std::pair{owner, std::string("999999")},
              std::pair{owner, std::string("not-a-number")}}) {
            expectError(service_.call(verb::get, "/api/servers/" + server + part, who.token), 404,
                        "moderation.server_not_found");
        }
        // Without a token the answer is 401, even though the server exists: signing in is settled
        // before membership.
        expectError(service_.call(verb::get, "/api/servers/" + serverId + part), 401,
                    "auth.authentication_required");
        // A member still gets every part.
        get(owner, "/api/servers/" + serverId + part);
    }
}

TEST_F(ServerBundle, TheDirectoryPagesWithoutOverlapsOrGaps) {
    const auto owner = signUp("owner");
    const auto serverId = createServer(owner);
    // Labels with ties in every way: equal names in other case, a nickname equal to a display name.
    std::vector<Person> people;
    for (const auto* name : {"zed", "amy", "bob", "cat", "dan", "eve", "fay"}) {
        people.push_back(signUp(name));
        join(serverId, people.back());
    }
    // Zed, cat and bob now share one label apart from case, and dan's nickname is empty. Paging
    // must still put the tied rows in one fixed order, or a page break between them would repeat
    // or drop somebody.
    sql("UPDATE server_members SET nickname = 'Bob' WHERE user_id = ?1", people[0].rowId());
    sql("UPDATE server_members SET nickname = 'BOB' WHERE user_id = ?1", people[3].rowId());
    sql("UPDATE server_members SET nickname = '' WHERE user_id = ?1", people[4].rowId());

    // The unpaged list serves as the reference order. It holds the owner and the seven who joined.
    const auto all = get(owner, "/api/servers/" + serverId + "/members").as_array();
    std::vector<std::string> expected;
    for (const auto& member : all) expected.emplace_back(member.at("userId").as_string());
    ASSERT_EQ(expected.size(), 8U);
    // Limit 1 breaks the list between every two rows, ties included; 3 leaves a short last page; 8
    // fills one page exactly.
    for (const int limit : {1, 3, 8}) {
        EXPECT_EQ(walkDirectory(owner, serverId, limit), expected) << "limit " << limit;
    }

    // A member joining mid-way, before the cursor, neither repeats nor hides the others.
    const auto first = get(owner, "/api/servers/" + serverId + "/members/directory?limit=4");
    // "aaron" sorts before the first page's end. A cursor that merely counted four rows would now
    // point one row too early and show the fourth person twice.
    const auto newcomer = signUp("aaron");
    join(serverId, newcomer);
    const auto rest = get(owner, "/api/servers/" + serverId + "/members/directory?limit=10&cursor=" +
                                     std::string(first.at("nextCursor").as_string()));
    std::vector<std::string> seen;
    for (const auto* page : {&first, &rest}) {
        for (const auto& member : page->at("members").as_array())
            seen.emplace_back(member.at("userId").as_string());
    }
    // The newcomer is in neither page: the first was read before they joined, and the second
    // starts after their place.
    EXPECT_EQ(seen, expected);
}

TEST_F(ServerBundle, BadDirectoryRequestsAreRefusedClearly) {
    const auto owner = signUp("owner");
    const auto serverId = createServer(owner);
    const auto directory = "/api/servers/" + serverId + "/members/directory";
    struct Case {
        std::string query;
        unsigned status;
        const char* code;
    };
    // The cursors fail at different depths: not decodable, decodable without the expected parts,
    // then a middle part that is no number, and one that is negative. "5x" guards against a parser
    // that stops at the first letter and takes 5.
    const Case cases[] = {
        {"?cursor=not*base64", 400, "moderation.member_list_cursor_invalid"},
        {"?cursor=" + auth::base64UrlEncode(std::string_view("hello")), 400,
         "moderation.member_list_cursor_invalid"},
        {"?cursor=" + auth::base64UrlEncode(std::string_view("m1:x:owner")), 400,
         "moderation.member_list_cursor_invalid"},
        {"?cursor=" + auth::base64UrlEncode(std::string_view("m1:-4:owner")), 400,
         "moderation.member_list_cursor_invalid"},
        {"?limit=ten", 400, "common.validation_failed"},
        {"?limit=5x", 400, "common.validation_failed"},
        {"?limit=", 400, "common.validation_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        expectError(service_.call(verb::get, directory + c.query, owner.token), c.status, c.code);
    }
    // Limits out of range are clamped rather than refused; an empty cursor is the first page.
    for (const auto* query : {"?limit=0", "?limit=-3", "?limit=99999999999999999999", "?cursor="}) {
        SCOPED_TRACE(query);
        const auto page = get(owner, directory + query);
        EXPECT_EQ(page.at("members").as_array().size(), 1U);
        EXPECT_TRUE(page.at("nextCursor").is_null());
    }
}

// Asks the hub and the routes the same question before and after a permission is taken away, since
// both must follow it.
TEST_F(ServerBundle, OnlyMembersWhoMayViewAChannelJoinItsGroupOrSeeIt) {
    const auto owner = signUp("owner");
    const auto member = signUp("member");
    const auto stranger = signUp("stranger");
    const auto serverId = createServer(owner);
    join(serverId, member);
    const auto channels = get(owner, "/api/servers/" + serverId + "/channels").as_array();
    const auto channelId = std::string(channels[0].at("id").as_string());

    auto& hub = service_.hub();
    EXPECT_TRUE(hub.mayJoin(hub::GroupKind::channel, owner.id, channelId));
    EXPECT_TRUE(hub.mayJoin(hub::GroupKind::channel, member.id, channelId));
    EXPECT_FALSE(hub.mayJoin(hub::GroupKind::channel, stranger.id, channelId));
    // Being the owner does not help with a channel that does not exist, nor with a channel's name
    // in place of its id.
    EXPECT_FALSE(hub.mayJoin(hub::GroupKind::channel, owner.id, "999999"));
    EXPECT_FALSE(hub.mayJoin(hub::GroupKind::channel, owner.id, "general"));

    // Take ViewChannel from the built-in role: plain members lose every channel, the owner keeps them.
    sql("DELETE FROM role_permissions WHERE permission = 'ViewChannel'"
        " AND role_id IN (SELECT id FROM roles WHERE server_id = ?1)",
        toId(serverId));
    // The same hub object answered true above, so it must look at the current permissions on each
    // question and not keep its earlier answer.
    EXPECT_FALSE(hub.mayJoin(hub::GroupKind::channel, member.id, channelId));
    EXPECT_TRUE(hub.mayJoin(hub::GroupKind::channel, owner.id, channelId));
    const auto base = "/api/servers/" + serverId;
    // The hidden channels leave the lists empty, but the routes still answer 200, because the
    // member still belongs to the server.
    for (const auto* part : {"/channels", "/read-states", "/voice-state"}) {
        EXPECT_TRUE(get(member, base + part).as_array().empty()) << part;
        EXPECT_FALSE(get(owner, base + part).as_array().empty()) << part;
    }
}

// Runs the refusal over live hub connections, where the tests above ask the hub object directly.
TEST(ServerBundleHub, JoinChannelIsRefusedToSomeoneOutsideTheServer) {
    FullService service;
    const auto owner = service.signUp("owner");
    const auto stranger = service.signUp("stranger");
    const auto created =
        service.callJson(verb::post, "/api/servers", owner.accessToken, json::object{{"name", "Den"}});
    ASSERT_EQ(created.status, 201U) << created.body;
    const auto serverId = std::string(created.json().at("id").as_string());
    const auto channels =
        service.call(verb::get, "/api/servers/" + serverId + "/channels", owner.accessToken);
    const auto channelId = std::string(channels.json().as_array()[0].at("id").as_string());

    auto insider = HubTestClient::open(service.server(), owner.accessToken);
    auto outsider = HubTestClient::open(service.server(), stranger.accessToken);
    ASSERT_TRUE(insider && outsider);
    insider->invoke("JoinChannel", channelId, "in");
    // The comparison is exact, so an "error" field would fail it. This shows that the channel can
    // be joined, and the refusal below is then due to the person.
    EXPECT_EQ(insider->nextRecord(), json::parse(R"({"type":3,"invocationId":"in"})"));
    outsider->invoke("JoinChannel", channelId, "out");
    const auto refused = outsider->nextRecord();
    ASSERT_TRUE(refused.has_value());
    // The refusal is an answer to the same invocation, so the client can tell which of its calls
    // failed.
    EXPECT_EQ(refused->at("invocationId"), "out");
    EXPECT_TRUE(refused->as_object().contains("error")) << json::serialize(*refused);
}

}  // namespace
}  // namespace parlune::service::testkit
