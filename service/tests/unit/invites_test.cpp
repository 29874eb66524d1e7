/*
 * Tests server invites end to end: creating, listing, deleting, previewing and joining by code,
 * over HTTP against a server started afresh for each test. The fixture signs people up and sends
 * requests through one request helper, while a separate database connection sets up states such as
 * bans and exact role grants, and reads back row counts the API does not show. The server's
 * domains share a clock offset and a fake hub with the fixture, so a test can expire a code
 * without waiting and inspect the events a join published. Events pile up until they are taken, so
 * tests drain them before the action they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "accounts_test_support.h"
#include "conversations/conversations_domain.h"
#include "db/database.h"
#include "friends/friends_domain.h"
#include "http/json_util.h"
#include "hub/groups.h"
#include "invites/invite_codes.h"
#include "invites/invites_domain.h"
#include "notifications/notifications_domain.h"
#include "seed/demo_seed.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;

// The accounts, servers, invites and social domains over a hub that records what is published, with a clock
// for invite expiry that the test moves (sign-in tokens keep real time) and the test's own connection to the
// database.
class Invites : public ::testing::Test {
  protected:
    // The id is kept as the decimal text the API answers and is converted where SQL needs an
    // integer. A default Person has an empty token, which the tests use for a caller who is not
    // signed in.
    struct Person {
        std::string id;
        std::string token;
    };

    // The second connection opens the database inside the data folder given to the server, and
    // does so after the server is built. A failed open throws, because a constructor cannot use
    // ASSERT; the test then fails before its body runs.
    Invites() : server_(TestServer::defaultConfig(folder_.path() / "data"), domains()) {
        auto opened = db::Database::open(folder_.path() / "data" / "parlune.db", 1);
        if (!opened) throw std::runtime_error(opened.error().message);
        database_ = std::move(*opened);
    }

    // An empty token sends no Authorization header at all, rather than an empty bearer value. A
    // null body becomes an empty request body, so a caller that wants an empty JSON object has to
    // pass one.
    HttpResult call(verb method, const std::string& path, const Person& who,
                    const boost::json::value& body = nullptr) const {
        Headers headers;
        if (!who.token.empty()) headers.emplace_back("Authorization", "Bearer " + who.token);
        return server_.request(method, path, body.is_null() ? std::string{} : jsonText(body), headers);
    }

    // Registration already answers an access token, so no separate sign-in is needed. Usernames
    // within one test are kept distinct.
    Person signUp(const std::string& username) const {
        const auto account = registerAccount(server_, username);
        return {std::string(account.at("user").at("id").as_string()),
                std::string(account.at("accessToken").as_string())};
    }

    // The EXPECT lets the helper carry on after a wrong status, since ASSERT cannot be used in a
    // function that returns a value; reading the missing id would then end the test.
    std::string createServer(const Person& owner, const std::string& name = "Night Owls") const {
        const auto answer = call(verb::post, "/api/servers", owner, boost::json::object{{"name", name}});
        EXPECT_EQ(answer.status, 201U) << answer.body;
        return std::string(answer.json().at("id").as_string());
    }

    // Adds the membership through the repository, so no invite is used up and use counts stay
    // untouched. An ASSERT here leaves just this helper, not the calling test.
    void addMember(const std::string& serverId, const Person& person) {
        auto servers = server_.app().context().services.find<servers::ServerRepository>();
        ASSERT_TRUE(
            servers->addMember(http::idFromString(serverId).value(), http::idFromString(person.id).value()));
    }

    // The member's only grants in the server: a role with `permissions`, and nothing from @everyone.
    void grantOnly(const std::string& serverId, const Person& member,
                   const std::vector<std::string_view>& permissions) {
        // Strip the default role first: its grants reach members without any assignment, so
        // leaving them would let a case pass on a permission it did not list.
        exec(
            "DELETE FROM role_permissions WHERE role_id IN"
            " (SELECT id FROM roles WHERE server_id = ?1 AND is_system_default = 1)",
            {http::idFromString(serverId).value()});
        // The new role starts without rows in role_permissions, so it grants exactly what the loop
        // below inserts.
        exec("INSERT INTO roles (server_id, name, position) VALUES (?1, 'Crew', 1)",
             {http::idFromString(serverId).value()});
        // The highest id is the role just inserted, as long as nothing else creates a role between
        // these two statements.
        const auto roleId = scalar("SELECT max(id) FROM roles", {});
        for (const auto permission : permissions) {
            // Permissions are text and exec binds integers, so this insert is prepared by hand.
            // The lease ends with each pass of the loop, before exec takes its own below.
            auto lease = database_->lease();
            auto insert =
                lease->prepare("INSERT INTO role_permissions (role_id, permission) VALUES (?1, ?2)");
            ASSERT_TRUE(insert && insert->bind(1, roleId).bind(2, permission).run());
        }
        exec("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)",
             {http::idFromString(serverId).value(), http::idFromString(member.id).value(), roleId});
    }

    // lifted_at is left unset, which is what keeps the ban in force; a test lifts it by filling
    // that column in.
    void ban(const std::string& serverId, const Person& person) {
        exec(
            "INSERT INTO server_bans (server_id, user_id, created_at) VALUES (?1, ?2, "
            "'2026-01-01T00:00:00.000Z')",
            {http::idFromString(serverId).value(), http::idFromString(person.id).value()});
    }

    // A fresh invite of the server; `body` as the client sends it.
    boost::json::object createInvite(const std::string& serverId, const Person& creator,
                                     const boost::json::value& body = boost::json::object{}) const {
        // The default body is an empty object, which asks for the 24-hour terms without a use
        // limit. Callers must hold a permission that allows creating, or the 201 check fails.
        const auto answer = call(verb::post, "/api/servers/" + serverId + "/invites", creator, body);
        EXPECT_EQ(answer.status, 201U) << answer.body;
        return answer.json().as_object();
    }
    static std::string codeOf(const boost::json::object& invite) {
        return std::string(invite.at("code").as_string());
    }

    // Answers the raw result and checks nothing, because refused joins are as much of interest to
    // the tests as accepted ones.
    HttpResult join(const std::string& code, const Person& who) const {
        return call(verb::post, "/api/invites/" + code + "/join", who);
    }

    // Moves add up and are not undone within a test, so codes created after a move get their
    // expiry from the moved clock. The offset is atomic because the server may read it from other
    // threads.
    void advanceClock(std::chrono::seconds by) { *clockOffset_ += by.count(); }

    // Runs a query and answers the first column of its first row. Values bind to ?1, ?2 and so on
    // in the order given, as index is raised before each bind.
    std::int64_t scalar(const std::string& sql, std::initializer_list<std::int64_t> values) const {
        auto lease = database_->lease();
        auto row = lease->prepare(sql);
        int index = 0;
        if (row) {
            for (const auto value : values) row->bind(++index, value);
        }
        // value_or(false) makes a failed step count like a missing row, so both fail the test with
        // the SQL shown. If the statement could not even be prepared, the answer is -1, which no
        // count can equal.
        EXPECT_TRUE(row && row->step().value_or(false)) << sql;
        return row ? row->columnInt64(0) : -1;
    }

    // Runs one statement that yields no rows, binding integers by position as scalar does. A
    // failure returns from this helper and marks the test failed, but the caller continues with
    // its next line.
    void exec(const std::string& sql, std::initializer_list<std::int64_t> values) {
        auto lease = database_->lease();
        auto statement = lease->prepare(sql);
        ASSERT_TRUE(statement) << sql;
        int index = 0;
        for (const auto value : values) statement->bind(++index, value);
        ASSERT_TRUE(statement->run()) << sql;
    }

    // Gives access to the same fake the server publishes to. Taking its events also empties it, so
    // a second take shows just what came in between.
    FakeHub& hub() { return *hub_; }
    app::AppContext& context() { return server_.app().context(); }

  private:
    // Builds the server's setup list. It runs while server_ is being initialized, so it may touch
    // only members declared before server_.
    std::vector<app::DomainSetup> domains() {
        // The lambda copies the shared pointer rather than capturing the fixture, so the offset
        // stays alive for as long as a domain holds the clock. Real time plus the offset keeps the
        // clock running between moves.
        const auto clock = [offset = clockOffset_] {
            return std::chrono::system_clock::now() + std::chrono::seconds(offset->load());
        };
        auth::AuthOptions authOptions;
        // Each sign-up hashes a password, and one test registers nine people, so the cheapest cost
        // keeps the suite quick.
        authOptions.passwordCost = auth::PasswordHashCost::minimal();
        return {[uploads = std::make_shared<FakeUploads>()](app::AppContext& context) {
                    context.services.provide<storage::UploadService>(uploads);
                },
                auth::domainWith(authOptions),
                [hub = hub_](app::AppContext& context) { context.services.provide<hub::HubService>(hub); },
                users::registerRoutes, servers::registerRoutes, invites::domainWith({.wallClock = clock}),
                // The demo seed fills the social domains as well.
                friends::registerRoutes, conversations::registerRoutes, notifications::registerRoutes};
    }

    // Members are initialized in this order and destroyed in reverse. The offset, the hub and the
    // folder must come before server_, whose construction uses all three; the database connection
    // comes last, so it closes before the server stops and the folder goes.
    std::shared_ptr<std::atomic<std::int64_t>> clockOffset_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<FakeHub> hub_ = std::make_shared<FakeHub>();
    TempDir folder_;
    TestServer server_;
    std::unique_ptr<db::Database> database_;
};

// Walks a table of grants and terms, with a new server for each row. Reusing one server would let
// the roles of earlier rows add up, since grantOnly removes grants from the default role but not
// from roles it made before.
TEST_F(Invites, CreationFollowsTheInvitePermissions) {
    const auto owner = signUp("owner");
    const auto member = signUp("member");
    const auto stranger = signUp("stranger");
    struct Case {
        const char* name;
        std::vector<std::string_view> grants;
        boost::json::value body;
        unsigned status;  // 201: created
        bool permanent;
    };
    // The two sets of terms in full: expiry and flag agree in both. The table also sends partial
    // bodies to show what a missing field means.
    const boost::json::object day{{"expiresInHours", 24}, {"isUnlimited", false}};
    const boost::json::object forever{{"expiresInHours", nullptr}, {"isUnlimited", true}};
    const Case cases[] = {
        {"no invite permission", {"SendMessages"}, day, 403, false},
        {"manage alone does not create", {"ManageInvites"}, day, 403, false},
        {"create makes a 24-hour code", {"CreateInvites"}, day, 201, false},
        {"an empty body means 24 hours", {"CreateInvites"}, boost::json::object{}, 201, false},
        {"create alone is not permanent", {"CreateInvites"}, forever, 403, false},
        {"the flag alone asks for permanent",
         {"CreateInvites"},
         boost::json::object{{"isUnlimited", true}},
         403,
         false},
        {"create and manage make it permanent", {"CreateInvites", "ManageInvites"}, forever, 201, true},
        {"administrators may do everything", {"Administrator"}, forever, 201, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto serverId = createServer(owner);
        addMember(serverId, member);
        grantOnly(serverId, member, c.grants);
        // Taken before the request, so the expiry can be checked against a window that surrounds
        // the moment of creation.
        const auto before = std::chrono::system_clock::now();
        const auto answer = call(verb::post, "/api/servers/" + serverId + "/invites", member, c.body);
        // A refusal must also leave no row. The count is limited to this row's server, because
        // earlier rows of the table have stored invites of their own.
        if (c.status != 201) {
            expectError(answer, c.status, "common.forbidden");
            EXPECT_EQ(scalar("SELECT count(*) FROM invites WHERE server_id = ?1",
                             {http::idFromString(serverId).value()}),
                      0);
            continue;
        }
        ASSERT_EQ(answer.status, 201U) << answer.body;
        const auto invite = answer.json().as_object();
        EXPECT_TRUE(invites::isWellFormedCode(invite.at("code").as_string()));
        EXPECT_GE(invite.at("code").as_string().size(), 8U);
        // None of these bodies names maxUses, so null stands for no limit on uses.
        EXPECT_TRUE(invite.at("maxUses").is_null());
        EXPECT_EQ(invite.at("useCount").as_int64(), 0);
        EXPECT_EQ(invite.at("creatorDisplayName").as_string(), "member");
        if (c.permanent) {
            EXPECT_TRUE(invite.at("expiresAt").is_null());
        } else {
            const auto expiresAt = http::parseIsoTime(invite.at("expiresAt").as_string());
            ASSERT_TRUE(expiresAt);
            // The second of slack allows for an expiry text that loses its fraction: created at
            // 10:00:00.900 and written as 10:00:00 a day later, it lies 0.9 seconds under the
            // bound and still passes.
            EXPECT_GE(*expiresAt, before + std::chrono::hours(24) - std::chrono::seconds(1));
            EXPECT_LE(*expiresAt, std::chrono::system_clock::now() + std::chrono::hours(24));
        }
    }
    // The owner holds every permission; people outside the server cannot tell it exists.
    const auto own = createServer(owner);
    // A null expiresInHours asks for a permanent code even without the flag, the counterpart of
    // the flag sent alone in the table above.
    EXPECT_TRUE(
        createInvite(own, owner, boost::json::object{{"expiresInHours", nullptr}}).at("expiresAt").is_null());
    expectError(call(verb::post, "/api/servers/" + own + "/invites", stranger, boost::json::object{}), 404,
                "invites.server_not_found");
    // The same answer for an id that was not given out, so the stranger's 404 above reveals
    // nothing.
    expectError(call(verb::post, "/api/servers/999999/invites", owner, boost::json::object{}), 404,
                "invites.server_not_found");
}

TEST_F(Invites, UnusableTermsAreRefusedAndNothingIsStored) {
    const auto owner = signUp("owner");
    const auto serverId = createServer(owner);
    struct Case {
        boost::json::value body;
        const char* code;
    };
    // Covers values out of range, wrong JSON types and fields that contradict each other, such as
    // 24 hours with isUnlimited true. Strings are not converted: "24" and "3" are refused although
    // their numbers would do. An array fails earlier, as a body of the wrong shape.
    const Case cases[] = {
        {boost::json::object{{"expiresInHours", 48}}, "invites.expiry_invalid"},
        {boost::json::object{{"expiresInHours", 0}}, "invites.expiry_invalid"},
        {boost::json::object{{"expiresInHours", "24"}}, "invites.expiry_invalid"},
        {boost::json::object{{"isUnlimited", "yes"}}, "invites.expiry_invalid"},
        {boost::json::object{{"expiresInHours", 24}, {"isUnlimited", true}}, "invites.expiry_invalid"},
        {boost::json::object{{"expiresInHours", nullptr}, {"isUnlimited", false}}, "invites.expiry_invalid"},
        {boost::json::object{{"maxUses", -1}}, "invites.max_uses_invalid"},
        {boost::json::object{{"maxUses", 2.5}}, "invites.max_uses_invalid"},
        {boost::json::object{{"maxUses", 10001}}, "invites.max_uses_invalid"},
        {boost::json::object{{"maxUses", "3"}}, "invites.max_uses_invalid"},
        {boost::json::array{}, "common.invalid_json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(jsonText(c.body));
        expectError(call(verb::post, "/api/servers/" + serverId + "/invites", owner, c.body), 400, c.code);
    }
    // Counting the whole table works because each test has a database of its own and no valid
    // invite has been made yet.
    EXPECT_EQ(scalar("SELECT count(*) FROM invites", {}), 0);

    const auto limited = createInvite(serverId, owner, boost::json::object{{"maxUses", 5}});
    EXPECT_EQ(limited.at("maxUses").as_int64(), 5);
    // Zero is accepted and means no limit, stored as null; it is -1 that gets refused.
    EXPECT_TRUE(createInvite(serverId, owner, boost::json::object{{"maxUses", 0}}).at("maxUses").is_null());
}

TEST_F(Invites, ManagersListNewestFirstAndDeleteOnlyTheirServersCodes) {
    const auto owner = signUp("owner");
    const auto creator = signUp("creator");
    const auto serverId = createServer(owner);
    const auto otherServer = createServer(owner, "Elsewhere");
    addMember(serverId, creator);
    // The creator keeps CreateInvites alone, which lets the test tell creating apart from listing
    // and deleting.
    grantOnly(serverId, creator, {"CreateInvites"});
    const auto first = createInvite(serverId, owner);
    const auto second = createInvite(serverId, creator);
    const auto foreign = createInvite(otherServer, owner);
    const auto base = "/api/servers/" + serverId + "/invites";

    const auto listed = call(verb::get, base, owner);
    ASSERT_EQ(listed.status, 200U) << listed.body;
    ASSERT_EQ(listed.json().as_array().size(), 2U);
    // Whole objects are compared, so the list must show an invite exactly as creation answered it.
    // The owner also sees the creator's code, and the one from the other server is absent.
    EXPECT_EQ(listed.json().as_array()[0], boost::json::value(second));
    EXPECT_EQ(listed.json().as_array()[1], boost::json::value(first));

    // Creating is not managing.
    expectError(call(verb::get, base, creator), 403, "common.forbidden");
    // The creator made this code and still may not delete it: authorship does not replace the
    // manage permission.
    expectError(call(verb::delete_, base + "/" + std::string(second.at("id").as_string()), creator), 403,
                "common.forbidden");
    // Ids of another server's codes, and ids that were never given out, are not found.
    expectError(call(verb::delete_, base + "/" + std::string(foreign.at("id").as_string()), owner), 404,
                "invites.not_found");
    expectError(call(verb::delete_, base + "/123456", owner), 404, "invites.not_found");
    // An id that is not a number gets the same 404 as an unknown one, not a 400.
    expectError(call(verb::delete_, base + "/abc", owner), 404, "invites.not_found");

    const auto deleted = call(verb::delete_, base + "/" + std::string(first.at("id").as_string()), owner);
    EXPECT_EQ(deleted.status, 204U) << deleted.body;
    ASSERT_EQ(call(verb::get, base, owner).json().as_array().size(), 1U);
    // A deleted code is unknown to both preview and join, rather than expired or used up.
    expectError(call(verb::get, "/api/invites/" + codeOf(first), creator), 404, "invites.not_found");
    expectError(join(codeOf(first), signUp("late")), 404, "invites.not_found");
    // The refused delete above must not have removed the other server's code. The creator is no
    // member there, and may preview it all the same.
    EXPECT_EQ(call(verb::get, "/api/invites/" + codeOf(foreign), creator).status, 200U);
}

TEST_F(Invites, AnyoneSignedInPreviewsAStillValidCode) {
    const auto owner = signUp("owner");
    const auto stranger = signUp("stranger");
    const auto serverId = createServer(owner, "Night Owls");
    const auto invite = createInvite(serverId, owner, boost::json::object{{"maxUses", 3}});

    const auto preview = call(verb::get, "/api/invites/" + codeOf(invite), stranger);
    ASSERT_EQ(preview.status, 200U) << preview.body;
    // The full comparison also proves that no further fields are shown to outsiders. memberCount
    // is 1 for the owner, and useCount stays 0 because nobody has joined.
    EXPECT_EQ(preview.json(), (boost::json::value{{"serverId", serverId},
                                                  {"serverName", "Night Owls"},
                                                  {"serverIconUrl", nullptr},
                                                  {"memberCount", 1},
                                                  {"expiresAt", invite.at("expiresAt")},
                                                  {"maxUses", 3},
                                                  {"useCount", 0}}));

    expectError(call(verb::get, "/api/invites/" + codeOf(invite), Person{}), 401,
                "auth.authentication_required");
    // An unknown code, an overlong one of 65 characters and one with a percent-encoded quote and
    // spaces all get the same 404, so a malformed code looks just like one that does not exist.
    expectError(call(verb::get, "/api/invites/nothing-here", stranger), 404, "invites.not_found");
    expectError(call(verb::get, "/api/invites/" + std::string(65, 'a'), stranger), 404, "invites.not_found");
    expectError(call(verb::get, "/api/invites/%27%20OR%201=1", stranger), 404, "invites.not_found");

    // The invite was made slightly earlier with 24 hours to run, so this move brings the clock to
    // its expiry or just past it. The answer turns to 410, which sets an expired code apart from
    // an unknown one.
    advanceClock(std::chrono::hours(24));
    expectError(call(verb::get, "/api/invites/" + codeOf(invite), stranger), 410, "invites.expired");
}

TEST_F(Invites, JoiningAddsAMemberAnswersTheServerAndTellsTheServerGroup) {
    const auto owner = signUp("owner");
    const auto guest = signUp("guest");
    const auto serverId = createServer(owner);
    const auto invite = createInvite(serverId, owner, boost::json::object{{"maxUses", 2}});
    // Drop whatever the setup published, so that the events counted below come from the join
    // alone.
    hub().takeEvents();

    const auto joined = join(codeOf(invite), guest);
    ASSERT_EQ(joined.status, 200U) << joined.body;
    const auto fetched = call(verb::get, "/api/servers/" + serverId, guest);
    ASSERT_EQ(fetched.status, 200U) << fetched.body;
    // The join answers the server as the guest sees it, permissions included, so a client needs no
    // second request.
    EXPECT_EQ(joined.json(), fetched.json());
    EXPECT_EQ(joined.json().at("memberCount").as_int64(), 2);
    // The built-in role's grants, nothing of the owner's.
    const auto server = joined.json();
    // This reference points into the named copy above, which has to outlive it; taking it straight
    // from a temporary would leave it dangling.
    const auto& permissions = server.at("currentUserPermissions").as_array();
    EXPECT_NE(std::ranges::find(permissions, boost::json::value("SendMessages")), permissions.end());
    EXPECT_EQ(std::ranges::find(permissions, boost::json::value("ManageInvites")), permissions.end());

    const auto events = hub().takeEvents();
    const boost::json::array payload{boost::json::object{{"serverId", serverId}}};
    // One event goes to the server's group and one to the guest directly, in that order, since the
    // checks go by index. Both carry the same name and payload.
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].target, hub::serverGroup(serverId));
    EXPECT_EQ(events[1].target, "user:" + guest.id);
    for (const auto& event : events) {
        EXPECT_EQ(event.name, "ServerMembersChanged");
        EXPECT_EQ(event.arguments, payload);
    }
    const auto listed = call(verb::get, "/api/servers/" + serverId + "/invites", owner).json();
    EXPECT_EQ(listed.as_array()[0].at("useCount").as_int64(), 1);
    // Membership must also open the server's hub group to the guest, which the hub decides by its
    // own check.
    EXPECT_TRUE(hub().mayJoin(hub::GroupKind::server, guest.id, serverId));
}

TEST_F(Invites, RefusedJoinsChangeNothing) {
    const auto owner = signUp("owner");
    const auto guest = signUp("guest");
    const auto serverId = createServer(owner);
    struct Case {
        const char* name;
        // Runs inside the loop and not when the table is built, so each case changes the clock,
        // bans or uses just before its own join.
        std::function<std::string()> prepare;  // answers the code to try
        // A reference is enough, as both people are locals that outlive the table.
        const Person& joiner;
        unsigned status;
        const char* code;
    };
    const Case cases[] = {
        {"unknown code", [] { return std::string("no-such-code"); }, guest, 404, "invites.not_found"},
        {"already a member", [&] { return codeOf(createInvite(serverId, owner)); }, owner, 409,
         "invites.already_member"},
        {"banned from the server",
         [&] {
             const auto banning = createServer(owner, "Strict");
             // Uses a server of its own, so the ban does not affect the later cases, where the
             // guest must be refused for another reason.
             ban(banning, guest);
             return codeOf(createInvite(banning, owner));
         },
         guest, 403, "invites.server_banned"},
        {"expired",
         [&] {
             const auto code = codeOf(createInvite(serverId, owner));
             // The clock stays moved for the case below. That case creates its invite afterwards,
             // so its 24 hours count from the new time and it fails for its uses, not its age.
             advanceClock(std::chrono::hours(24) + std::chrono::seconds(1));
             return code;
         },
         guest, 410, "invites.expired"},
        {"used up",
         [&] {
             const auto code = codeOf(createInvite(serverId, owner, boost::json::object{{"maxUses", 1}}));
             // A newly registered person takes the single use, leaving the guest a non-member who
             // meets the limit.
             EXPECT_EQ(join(code, signUp("first")).status, 200U);
             return code;
         },
         guest, 410, "invites.max_uses_exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto code = c.prepare();
        // Must follow prepare, whose own join in the last case publishes events and changes both
        // counts.
        hub().takeEvents();
        const auto uses = scalar("SELECT coalesce(sum(use_count), 0) FROM invites", {});
        const auto members = scalar("SELECT count(*) FROM server_members", {});
        // Totals over whole tables catch a change to any server. In the last case the uses are 1
        // and the members 3 (the owner in two servers, plus the first joiner), before and after
        // the refusal.
        expectError(join(code, c.joiner), c.status, c.code);
        EXPECT_EQ(scalar("SELECT coalesce(sum(use_count), 0) FROM invites", {}), uses);
        EXPECT_EQ(scalar("SELECT count(*) FROM server_members", {}), members);
        EXPECT_TRUE(hub().takeEvents().empty());
    }
    EXPECT_TRUE(call(verb::get, "/api/servers", guest).json().as_array().empty());
    expectError(join("no-such-code", Person{}), 401, "auth.authentication_required");
}

TEST_F(Invites, ALiftedBanNoLongerRefuses) {
    const auto owner = signUp("owner");
    const auto guest = signUp("guest");
    const auto serverId = createServer(owner);
    ban(serverId, guest);
    // The ban row stays and is marked with a time, so the join check has to look at lifted_at and
    // not merely for a row. Filtering by user alone is enough, as the guest has one ban.
    exec("UPDATE server_bans SET lifted_at = '2026-01-02T00:00:00.000Z' WHERE user_id = ?1",
         {http::idFromString(guest.id).value()});
    EXPECT_EQ(join(codeOf(createInvite(serverId, owner)), guest).status, 200U);
}

// Eight people race for three uses. Exactly three must get in and the other five must be told the
// code is used up; a limit checked apart from its increment could admit a fourth.
TEST_F(Invites, ConcurrentJoinsNeverExceedTheUseLimit) {
    constexpr int kLimit = 3;
    constexpr int kJoiners = 8;
    const auto owner = signUp("owner");
    const auto serverId = createServer(owner);
    const auto code = codeOf(createInvite(serverId, owner, boost::json::object{{"maxUses", kLimit}}));
    std::vector<Person> joiners;
    // Sign-ups are finished before the first thread starts, so the threads compete on the join
    // alone.
    for (int i = 0; i < kJoiners; ++i) joiners.push_back(signUp("joiner" + std::to_string(i)));

    std::atomic<int> admitted = 0;
    std::atomic<int> usedUp = 0;
    std::vector<std::jthread> threads;
    for (const auto& joiner : joiners) {
        // The joiner is copied into the thread; the code and the counters are shared by reference
        // and outlive the threads.
        threads.emplace_back([&, joiner] {
            const auto answer = join(code, joiner);
            if (answer.status == 200U) ++admitted;
            // The error code is checked as well because an expired invite also answers 410. A join
            // that ends in another way raises neither counter and so fails the totals below.
            if (answer.status == 410U && answer.body.find("invites.max_uses_exceeded") != std::string::npos)
                ++usedUp;
        });
    }
    // Destroying a jthread joins it, so clearing the vector waits for all requests. Without this
    // the counters could be read while joins are still running.
    threads.clear();
    EXPECT_EQ(admitted.load(), kLimit);
    EXPECT_EQ(usedUp.load(), kJoiners - kLimit);
    EXPECT_EQ(scalar("SELECT use_count FROM invites", {}), kLimit);
    // One more than the limit because the owner is a member too: 3 + 1 = 4 rows.
    EXPECT_EQ(scalar("SELECT count(*) FROM server_members WHERE server_id = ?1",
                     {http::idFromString(serverId).value()}),
              kLimit + 1);
}

TEST_F(Invites, TheDemoServerHasOnePermanentInviteWithAKnownCode) {
    // The demo data is seeded first, as the invite belongs to the server it creates.
    ASSERT_TRUE(seed::seedDemo(context(), "demo-password"));
    const auto code = seed::seedDemoInvite(context());
    ASSERT_TRUE(code) << code.error();
    EXPECT_EQ(*code, seed::kDemoInviteCode);
    // Seeding again must succeed without adding a row, since a service that restarts runs into its
    // own earlier invite.
    ASSERT_TRUE(seed::seedDemoInvite(context())) << "a second start keeps the invite";
    EXPECT_EQ(scalar("SELECT count(*) FROM invites", {}), 1);

    const auto joined = join(*code, signUp("visitor"));
    ASSERT_EQ(joined.status, 200U) << joined.body;
    EXPECT_EQ(joined.json().at("name").as_string(), "Parlune Lounge");
    EXPECT_EQ(joined.json().at("memberCount").as_int64(), 6) << "three people, two bots and the visitor";
}

}  // namespace
}  // namespace parlune::service::testkit
