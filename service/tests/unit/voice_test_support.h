/*
 * Starts a complete service in a temporary folder for each test and fills it along three paths.
 * Accounts, the server and voice joins go through HTTP; memberships, further channels and groups
 * go through the repositories; roles and channel rules are written with SQL. Tests then act
 * through call() and the helpers built on it, and read the outcome from answers, hub events or the
 * service registry. The constructor body needs the service already running, so the order in which
 * the members are declared matters.
 */
#pragma once

// A service of every domain with voice, for the voice route tests: an owner, a member and a stranger,
// the owner's server with its text and voice channels, LiveKit credentials, and a stand-in for the
// embedded media service whose connection reports the test makes itself (or, when a test passes one, the
// media domain it sets up instead).

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts_test_support.h"
#include "auth/auth_routes.h"
#include "conversations/conversation_repository.h"
#include "conversations/conversations_domain.h"
#include "friends/friends_domain.h"
#include "http/json_util.h"
#include "hub/hub_domain.h"
#include "hub_test_client.h"
#include "media/media_presence.h"
#include "notifications/notifications_domain.h"
#include "servers/channel_repository.h"
#include "servers/server_repository.h"
#include "servers/servers_domain.h"
#include "storage/storage_domain.h"
#include "test_server.h"
#include "users/users_routes.h"
#include "voice/livekit_token.h"
#include "voice/voice_domain.h"

namespace parlune::service::testkit {

class VoiceFixture : public ::testing::Test {
  protected:
    struct Person {
        std::string id;
        std::string token;
        // Routes and JSON carry ids as text, while the repositories and SQL take the number.
        // value() throws if the text is not an id.
        [[nodiscard]] std::int64_t rowId() const { return http::idFromString(id).value(); }
    };
    using Event = HubTestClient::Event;

    static constexpr std::string_view kLiveKitKey = "parlune-test";
    static constexpr std::string_view kLiveKitSecret = "voice-tests-secret-0123456789abcdef";

    // Short waits, so the tests of stale presence need not sleep long. The other tests keep the default
    // waits, which no seat of theirs outlives.
    static voice::VoiceOptions fastOptions() {
        // The stale presence tests sleep 800 ms to outlast these waits, which is more than the two
        // together (300 + 200 = 500). Raising either value means checking that sleep again.
        voice::VoiceOptions options;
        options.stale.connectLimit = std::chrono::milliseconds(300);
        options.stale.reconnectGrace = std::chrono::milliseconds(200);
        return options;
    }

    explicit VoiceFixture(const voice::VoiceOptions& options = {}, app::DomainSetup mediaDomain = {})
        : media_(std::make_shared<media::MediaPresence>()),
          server_(makeConfig(folder_.path()), domains(options, std::move(mediaDomain))) {
        // Takes up whatever the media domain registered. By default this is the same object again,
        // but a domain passed in by a test brings its own. media() dereferences the pointer
        // unchecked, so such a domain must register a MediaPresence before a test calls it.
        media_ = services().find<media::MediaPresence>();
        owner_ = signUp("owner");
        member_ = signUp("member");
        stranger_ = signUp("stranger");
        const auto created = call(verb::post, owner_, "/api/servers", boost::json::object{{"name", "Den"}});
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure is only
        // recorded here and the next line still reads the body.
        EXPECT_EQ(created.status, 201U) << created.body;
        serverId_ = std::string(created.json().at("id").as_string());
        // The stranger is left out on purpose, so that tests have an account without access to the
        // server.
        join(member_);
        const auto channels = call(verb::get, owner_, "/api/servers/" + serverId_ + "/channels").json();
        // Relies on a new server listing its text channel first and its voice channel second. If
        // those defaults change, text_ and voice_ name the wrong channels and tests fail far from
        // here.
        text_ = std::string(channels.at(0).at("id").as_string());
        voice_ = std::string(channels.at(1).at("id").as_string());
        lounge_ = addVoiceChannel("Lounge");
    }

    using verb = boost::beast::http::verb;

    HttpResult call(verb method, const Person& who, const std::string& path,
                    const boost::json::value& body = nullptr) const {
        Headers headers{{"Authorization", "Bearer " + who.token}};
        // A null body stands for no body at all, so a literal JSON null cannot be sent this way.
        return server_.request(method, path, body.is_null() ? std::string{} : jsonText(body), headers);
    }
    HttpResult joinChannel(const Person& who, const std::string& channelId) const {
        return call(verb::post, who, "/api/channels/" + channelId + "/voice/join");
    }
    HttpResult joinCall(const Person& who, const std::string& conversationId) const {
        return call(verb::post, who, "/api/conversations/" + conversationId + "/voice/join");
    }
    // Channel id -> the user ids in it.
    using Rooms = std::map<std::string, std::vector<std::string>>;
    // The user ids in each voice channel of the server that holds anyone, as `who` sees them.
    Rooms voiceState(const Person& who) const {
        const auto answer = call(verb::get, who, "/api/servers/" + serverId_ + "/voice-state");
        EXPECT_EQ(answer.status, 200U) << answer.body;
        Rooms rooms;
        // EXPECT does not leave the function, and an error answer is not a list of rooms. The
        // empty map returned here comes with a failure already recorded.
        if (answer.status != 200U) return rooms;
        const auto body = answer.json();
        for (const auto& room : body.as_array()) {
            // Rooms without participants are left out, so an empty map means that nobody is in
            // voice. With the owner in the lounge and nobody elsewhere, the result has one entry.
            if (!room.at("participants").as_array().empty())
                rooms[std::string(room.at("channelId").as_string())] = userIds(room.at("participants"));
        }
        return rooms;
    }
    // The first page of `who`'s notification centre.
    boost::json::array notificationsOf(const Person& who) const {
        const auto answer = call(verb::get, who, "/api/notifications");
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json().at("notifications").as_array();
    }

    Person signUp(const std::string& username) const {
        const auto account = registerAccount(server_, username);
        return {std::string(account.at("user").at("id").as_string()),
                std::string(account.at("accessToken").as_string())};
    }
    // Adds the member directly through the repository. The ASSERT returns from this helper only,
    // so the calling test carries on after a failure.
    void join(const Person& person) {
        auto servers = services().find<servers::ServerRepository>();
        ASSERT_TRUE(servers && servers->addMember(http::idFromString(serverId_).value(), person.rowId()));
    }
    std::string addVoiceChannel(const std::string& name) {
        auto channels = services().find<servers::ChannelRepository>();
        auto created = channels->createChannel(
            {http::idFromString(serverId_).value(), std::nullopt, name, "voice", std::nullopt, 9});
        EXPECT_TRUE(created);
        // The id is returned as text, ready for use in a path. After a failure created is not
        // dereferenced, and the EXPECT has already marked the test as failed.
        return created ? http::idToString(created->id) : std::string();
    }
    std::string createGroup(const Person& owner, const std::vector<Person>& others) {
        std::vector<std::int64_t> ids;
        for (const auto& other : others) ids.push_back(other.rowId());
        auto conversations = services().find<conversations::ConversationRepository>();
        // The name is the same for each group, and the ping test expects it in the invitation. The
        // owner's id is passed apart from the others.
        auto id = conversations->createGroup(owner.rowId(), ids, std::string("Night shift"),
                                             "2026-01-01T00:00:00.000Z");
        EXPECT_TRUE(id);
        return id ? http::idToString(*id) : std::string();
    }

    // Runs SQL the routes do not offer; answers the last inserted row id.
    template <typename... Values>
    std::int64_t sql(std::string_view text, const Values&... values) {
        return runSql(server_, text, values...);
    }
    // Takes `permission` from the server's built-in role; the owner keeps every permission.
    void revokeFromEveryone(const std::string& permission) {
        // The subquery matches each role of the server, so a role added by giveRole loses the
        // permission too. Call this first if such a role is to keep it.
        sql("DELETE FROM role_permissions WHERE permission = ?1"
            " AND role_id IN (SELECT id FROM roles WHERE server_id = ?2)",
            permission, http::idFromString(serverId_).value());
    }
    // A rule in the channel denying `permissions` to everyone, or to one member.
    void denyInChannel(const std::string& channelId, const std::vector<std::string>& permissions,
                       const std::optional<Person>& member = std::nullopt) {
        // Writes one rule and then one deny entry per permission, linked by the row id that the
        // first insert answers. The target user stays null for a rule about everyone. Denying
        // ViewChannel without naming a member gives one Everyone rule with one entry.
        const auto rule =
            sql("INSERT INTO permission_overrides (server_id, channel_id, target_type, target_user_id)"
                " VALUES (?1, ?2, ?3, ?4)",
                http::idFromString(serverId_).value(), http::idFromString(channelId).value(),
                std::string(member ? "Member" : "Everyone"),
                member ? std::optional<std::int64_t>(member->rowId()) : std::nullopt);
        for (const auto& permission : permissions) {
            sql("INSERT INTO permission_override_entries (override_id, permission, effect) VALUES (?1, ?2, "
                "'deny')",
                rule, permission);
        }
    }
    // A role at `position` granting `permissions`, given to `person`.
    void giveRole(const Person& person, std::int64_t position, const std::vector<std::string>& permissions) {
        const auto serverId = http::idFromString(serverId_).value();
        // The role has to be inserted first, because its row id links both the permissions and the
        // member to it. An empty permission list is useful too: it gives a rank and nothing else.
        const auto role =
            sql("INSERT INTO roles (server_id, name, position) VALUES (?1, 'Role', ?2)", serverId, position);
        for (const auto& permission : permissions)
            sql("INSERT INTO role_permissions (role_id, permission) VALUES (?1, ?2)", role, permission);
        sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", serverId,
            person.rowId(), role);
    }

    // Returns null when the connection fails, so callers need to check the pointer before using
    // it.
    std::unique_ptr<HubTestClient> hubOf(const Person& person) const {
        auto client = HubTestClient::open(server_, person.token);
        EXPECT_TRUE(client);
        return client;
    }
    // The events of one name, in order.
    static std::vector<boost::json::value> named(const std::vector<Event>& events, std::string_view name) {
        // Copies the matching payloads and leaves the events untouched, so one batch can be
        // searched for several names.
        std::vector<boost::json::value> payloads;
        for (const auto& event : events)
            if (event.name == name) payloads.push_back(event.payload);
        return payloads;
    }

    static std::vector<std::string> userIds(const boost::json::value& participants) {
        std::vector<std::string> ids;
        for (const auto& participant : participants.as_array())
            ids.emplace_back(participant.at("userId").as_string());
        return ids;
    }
    // The same pair that makeConfig gives the service, so a test can verify tokens the service has
    // minted.
    static voice::LiveKitCredentials credentials() {
        return {std::string(kLiveKitKey), std::string(kLiveKitSecret)};
    }

    // Waits until `done` holds, for at most five seconds.
    template <typename Predicate>
    static bool eventually(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tried before the deadline is looked at, so it runs at least once and
        // again after each 20 ms sleep. The limit is not checked while done() runs, so a slow
        // condition can exceed it. Conditions that read events must collect them across calls,
        // because each read empties the backlog.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    media::MediaPresence& media() { return *media_; }
    const app::ServiceRegistry& services() { return server_.app().context().services; }

  private:
    static config::Config makeConfig(const std::filesystem::path& folder) {
        auto config = TestServer::defaultConfig(folder / "data");
        config.livekitKey = kLiveKitKey;
        config.livekitSecret = kLiveKitSecret;
        return config;
    }

    std::vector<app::DomainSetup> domains(const voice::VoiceOptions& options, app::DomainSetup mediaDomain) {
        // The lambda holds its own copy of the shared pointer, so the service and the fixture work
        // on one object and reports made through media() reach the voice domain. It cannot capture
        // locals by reference, because it runs after this function returns.
        if (!mediaDomain)
            mediaDomain = [media = media_](app::AppContext& context) { context.services.provide(media); };
        auth::AuthOptions authOptions;
        // Each test signs up at least three accounts, so the cost of hashing a password is paid
        // that often and is kept minimal.
        authOptions.passwordCost = auth::PasswordHashCost::minimal();
        authOptions.registrationsPerAddress = {0, std::chrono::minutes(1)};
        return {storage::registerRoutes,       auth::domainWith(authOptions), hub::registerRoutes,
                users::registerRoutes,         servers::registerRoutes,       friends::registerRoutes,
                conversations::registerRoutes, notifications::registerRoutes, std::move(mediaDomain),
                voice::domainWith(options)};
    }

  protected:
    // Members are initialized in this order, whatever the initializer list says. folder_ and
    // media_ must stay ahead of server_, whose initializer uses the folder's path and copies the
    // media pointer. Destruction runs in reverse, so the service is gone before its data folder.
    TempDir folder_;
    std::shared_ptr<media::MediaPresence> media_;
    TestServer server_;
    Person owner_;
    Person member_;
    Person stranger_;
    std::string serverId_;
    std::string text_;
    std::string voice_;
    std::string lounge_;
};

}  // namespace parlune::service::testkit
