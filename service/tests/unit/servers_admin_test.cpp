/*
 * Tests deleting, leaving and renaming a server through the whole service, with real hub
 * connections. The fixture signs up an owner, a member and a stranger; createServer and
 * joinWithState then fill the tables that a deletion or departure has to clear. The first three
 * tests compare database snapshots around each request to show what changed, and the last two read
 * hub records to show who is told. The hub helpers consume records in order, so each expected
 * record must be read before the next check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "accounts_test_support.h"
#include "full_service_test_support.h"
#include "http/json_util.h"
#include "hub_test_client.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// Owner, member and stranger around one server on the whole service, the real hub included.
class ServerAdmin : public ::testing::Test {
  protected:
    // The accounts come from service_, which is declared first and therefore already built here.
    ServerAdmin()
        : owner_(service_.signUp("owner")),
          member_(service_.signUp("member")),
          stranger_(service_.signUp("stranger")) {}

    // A server with a role beyond the built-in one and an invite, next to its default channels.
    std::string createServer(const std::string& name = "Night Owls") {
        const auto created =
            service_.callJson(verb::post, "/api/servers", owner_.accessToken, json::object{{"name", name}});
        EXPECT_EQ(created.status, 201U) << created.body;
        const auto serverId = std::string(created.json().at("id").as_string());
        // Each call overwrites crewRole_, so it belongs to the server created last. A test with
        // two servers must call joinWithState for the newer one.
        crewRole_ = sql("INSERT INTO roles (server_id, name, position) VALUES (?1, 'Crew', 1)", serverId);
        // This grant is what lets a holder of the role rename the server later on.
        sql("INSERT INTO role_permissions (role_id, permission) VALUES (?1, 'ManageServerSettings')",
            crewRole_);
        const auto invite = service_.callJson(verb::post, "/api/servers/" + serverId + "/invites",
                                              owner_.accessToken, json::object{});
        EXPECT_EQ(invite.status, 201U) << invite.body;
        return serverId;
    }
    // Asks as the owner, so it also works before the member has joined. It needs the server to
    // exist: call it before a deletion.
    std::string firstChannel(const std::string& serverId) {
        const auto channels =
            service_.call(verb::get, "/api/servers/" + serverId + "/channels", owner_.accessToken);
        EXPECT_EQ(channels.status, 200U) << channels.body;
        return std::string(channels.json().as_array().at(0).at("id").as_string());
    }
    // The member joins and gets what only members have: a role of their own and a read position.
    void joinWithState(const std::string& serverId, bool withRole = true) {
        auto servers = service_.repository<servers::ServerRepository>();
        // Membership goes in through the repository, so no invite is used up and no route runs.
        ASSERT_TRUE(
            servers->addMember(http::idFromString(serverId).value(), http::idFromString(member_.id).value()));
        if (withRole) {
            sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", serverId,
                member_.id, crewRole_);
        }
        // Read positions are stored per channel, not per server, so clearing them means finding
        // the server's channels.
        sql("INSERT INTO channel_read_states (user_id, channel_id, last_read_message_id) VALUES (?1, ?2, 7)",
            member_.id, firstChannel(serverId));
    }

    // A write no route offers; answers the new row id.
    template <typename... Ids>
    std::string sql(std::string_view text, const Ids&... ids) {
        // Every bound value is taken as an id in text form and turned back into a row id. Other
        // values, such as role names, therefore have to be written into the SQL itself.
        return http::idToString(runSql(service_.server(), text, http::idFromString(ids).value()...));
    }

    HttpResult remove(const std::string& serverId, const FullService::Account& who) const {
        return service_.call(verb::delete_, "/api/servers/" + serverId, who.accessToken);
    }
    HttpResult leave(const std::string& serverId, const FullService::Account& who) const {
        return service_.call(verb::delete_, "/api/servers/" + serverId + "/membership", who.accessToken);
    }
    HttpResult rename(const std::string& serverId, const FullService::Account& who,
                      const json::value& body) const {
        return service_.callJson(verb::patch, "/api/servers/" + serverId, who.accessToken, body);
    }

    std::unique_ptr<HubTestClient> openHub(const FullService::Account& who) {
        auto client = HubTestClient::open(service_.server(), who.accessToken);
        // A function that returns a value cannot use ASSERT, so a failed connection comes back as
        // null and the callers check for it.
        EXPECT_TRUE(client);
        return client;
    }

    FullService service_;
    FullService::Account owner_;
    FullService::Account member_;
    FullService::Account stranger_;
    std::string crewRole_;
};

// Waits for the completion, record type 3 with the same invocation id. By then the hub has handled
// the join, so an event published afterwards cannot miss this client, and the answer is no longer
// in the way of the next read.
void joinGroup(HubTestClient& client, const std::string& method, const std::string& id) {
    client.invoke(method, id, "join");
    EXPECT_EQ(client.nextRecord(), json::parse(R"({"type":3,"invocationId":"join"})")) << method;
}

void expectEvent(HubTestClient& client, const std::string& name, const std::string& serverId) {
    const auto record = client.nextRecord();
    // Stops here when no record came, since the next line reads through the optional.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, (json::object{{"type", 1},
                                     {"target", name},
                                     {"arguments", json::array{json::object{{"serverId", serverId}}}}}));
}

// Nothing arrived before the answer to a ping sent now: the connection got no event in between.
void expectNothingPending(HubTestClient& client) {
    client.invoke("Ping", std::nullopt, "probe");
    // An earlier event would be read here in place of the answer. Such a record has no
    // invocationId, so at() throws and the test fails in that case too.
    const auto record = client.nextRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->at("invocationId"), "probe") << json::serialize(*record);
}

// One refused request: who sends it, and the status and error code it must get. The account is
// held by pointer, so it has to outlive the table; the fixture's members do.
struct Refusal {
    const char* name;
    const FullService::Account* who;
    unsigned status;
    const char* code;
};

TEST_F(ServerAdmin, OnlyTheOwnerDeletesAndTheServerGoesWhole) {
    const auto keptId = createServer("Kept");
    // Taken between the two servers, so it holds the kept server but nothing of the one to be
    // deleted.
    const auto beforeServer = service_.snapshot();
    const auto serverId = createServer();
    joinWithState(serverId);

    // A member may know that the server exists and gets 403. A stranger gets the same 404 as for
    // an id that does not exist, so the answer does not reveal the server.
    const Refusal refusals[] = {
        {"a member", &member_, 403, "common.forbidden"},
        {"a stranger", &stranger_, 404, "moderation.server_not_found"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a refused request that still wrote something is blamed on
        // the right person.
        const auto before = service_.snapshot();
        expectError(remove(serverId, *c.who), c.status, c.code);
        EXPECT_EQ(service_.snapshot(), before);
    }
    expectError(remove("not-an-id", owner_), 404, "moderation.server_not_found");

    const auto deleted = remove(serverId, owner_);
    ASSERT_EQ(deleted.status, 204U) << deleted.body;
    // Members, roles, grants, channels, categories, read positions and invites went with it; the
    // neighbouring server kept everything.
    EXPECT_EQ(service_.snapshot(), beforeServer);
    // A second deletion finds nothing and answers like an unknown server.
    expectError(remove(serverId, owner_), 404, "moderation.server_not_found");
    EXPECT_EQ(service_.call(verb::get, "/api/servers/" + keptId, owner_.accessToken).status, 200U);
}

TEST_F(ServerAdmin, MembersLeaveWithTheirRolesButTheOwnerAndStrangersCannot) {
    const auto serverId = createServer();
    // Taken after the server is complete but before the member joins, so leaving has to bring the
    // data back to exactly this state.
    const auto withoutMember = service_.snapshot();
    joinWithState(serverId);

    // The owner's refusal is a conflict, not a missing right: the server would be left without its
    // owner.
    const Refusal refusals[] = {
        {"the owner", &owner_, 409, "moderation.owner_cannot_leave"},
        {"a stranger", &stranger_, 404, "moderation.server_not_found"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const auto before = service_.snapshot();
        expectError(leave(serverId, *c.who), c.status, c.code);
        EXPECT_EQ(service_.snapshot(), before);
    }

    const auto left = leave(serverId, member_);
    ASSERT_EQ(left.status, 204U) << left.body;
    // Membership, role assignment and read position are gone; the server's own rows stay.
    EXPECT_EQ(service_.snapshot(), withoutMember);
    // Once gone, the former member is treated as a stranger, both when leaving again and when
    // reading the server.
    expectError(leave(serverId, member_), 404, "moderation.server_not_found");
    expectError(service_.call(verb::get, "/api/servers/" + serverId, member_.accessToken), 404,
                "moderation.server_not_found");
}

TEST_F(ServerAdmin, RenamingNeedsTheSettingsPermissionAndAValidName) {
    const auto serverId = createServer();
    // Joins without the Crew role, so the member stands for someone with no right to the settings.
    joinWithState(serverId, false);
    const auto helper = service_.signUp("helper");
    auto servers = service_.repository<servers::ServerRepository>();
    ASSERT_TRUE(
        servers->addMember(http::idFromString(serverId).value(), http::idFromString(helper.id).value()));
    // The helper differs from the plain member by this role alone, which shows that the permission
    // decides and not ownership.
    sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", serverId, helper.id,
        crewRole_);

    struct Case {
        const char* name;
        // Points to the fixture's accounts or to helper, which is declared above the table and
        // lives as long.
        const FullService::Account* who;
        json::value body;
        unsigned status;
        const char* answer;  // the new name, or the error code
    };
    // The cases share one server and run in order, so the name goes from Night Owls to Early Birds
    // and then to Larks. The later cases are all refused and must leave Larks in place. A name of
    // spaces has its own error code, while a missing name and one of 101 characters are general
    // validation errors.
    const Case cases[] = {
        {"the owner, trimmed", &owner_, json::object{{"name", "  Early Birds "}}, 200, "Early Birds"},
        {"a settings manager", &helper, json::object{{"name", "Larks"}}, 200, "Larks"},
        {"a plain member", &member_, json::object{{"name", "Mine"}}, 403, "common.forbidden"},
        {"a stranger", &stranger_, json::object{{"name", "Mine"}}, 404, "moderation.server_not_found"},
        {"a blank name", &owner_, json::object{{"name", "   "}}, 400, "moderation.server_name_required"},
        {"no name", &owner_, json::object{}, 400, "common.validation_failed"},
        {"101 characters", &owner_, json::object{{"name", std::string(101, 'x')}}, 400,
         "common.validation_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = service_.snapshot();
        const auto answer = rename(serverId, *c.who, c.body);
        if (c.status != 200) {
            expectError(answer, c.status, c.answer);
            EXPECT_EQ(service_.snapshot(), before);
            continue;
        }
        ASSERT_EQ(answer.status, 200U) << answer.body;
        EXPECT_EQ(answer.json().at("name"), c.answer);
        // Reads the name back as another member, which shows that the trimmed name was stored and
        // not merely echoed in the answer.
        EXPECT_EQ(service_.call(verb::get, "/api/servers/" + serverId, member_.accessToken).json().at("name"),
                  c.answer);
    }
}

TEST_F(ServerAdmin, DeletionReachesEveryDeviceOfEveryMemberOnce) {
    const auto serverId = createServer();
    joinWithState(serverId);
    auto ownerHub = openHub(owner_);
    auto memberInServer = openHub(member_);
    // Joins no group below, so the event can reach it only through its user.
    auto memberElsewhere = openHub(member_);  // a device that never opened the server
    ASSERT_TRUE(ownerHub && memberInServer && memberElsewhere);
    joinGroup(*ownerHub, "JoinServer", serverId);
    joinGroup(*memberInServer, "JoinServer", serverId);
    // This connection can be reached in three ways: by server, by channel and by user. It must
    // still get one event, not three.
    joinGroup(*memberInServer, "JoinChannel", firstChannel(serverId));

    // The channel id was fetched above because the channels disappear with the server.
    ASSERT_EQ(remove(serverId, owner_).status, 204U);
    for (auto* client : {ownerHub.get(), memberInServer.get(), memberElsewhere.get()}) {
        expectEvent(*client, "ServerRemoved", serverId);
        // Reading the one expected event first is what makes this check mean that no second copy
        // followed.
        expectNothingPending(*client);
    }
}

TEST_F(ServerAdmin, ALeaverIsToldOnEveryDeviceAndHearsNothingMore) {
    const auto serverId = createServer();
    const auto channelId = firstChannel(serverId);
    joinWithState(serverId);
    auto ownerHub = openHub(owner_);
    auto memberInServer = openHub(member_);
    auto memberElsewhere = openHub(member_);
    ASSERT_TRUE(ownerHub && memberInServer && memberElsewhere);
    // Both sides join the same groups, so after the departure the owner's connection shows what
    // the leaver's would still have received.
    for (auto* client : {ownerHub.get(), memberInServer.get()}) {
        joinGroup(*client, "JoinServer", serverId);
        joinGroup(*client, "JoinChannel", channelId);
    }

    ASSERT_EQ(leave(serverId, member_).status, 204U);
    // Those who stay hear that the membership changed, while the leaver's devices are told that
    // the server is gone for them.
    expectEvent(*ownerHub, "ServerMembersChanged", serverId);
    expectEvent(*memberInServer, "ServerRemoved", serverId);
    expectEvent(*memberElsewhere, "ServerRemoved", serverId);

    // What the server and its channel publish from now on passes the leaver by.
    ownerHub->invoke("StartTyping", channelId, "typing");
    // The next record is the completion itself, so the typing person does not get their own typing
    // event. Waiting for it also means the hub has handled the call before the rename.
    EXPECT_EQ(ownerHub->nextRecord(), json::parse(R"({"type":3,"invocationId":"typing"})"));
    ASSERT_EQ(rename(serverId, owner_, json::object{{"name", "Larks"}}).status, 200U);
    // Proves that the update really was published; otherwise the silence checked on the other two
    // connections would show nothing.
    expectEvent(*ownerHub, "ServerUpdated", serverId);
    // A typing event or update sent to the leaver would lie ahead of the ping's answer. The
    // connection stays open after leaving, so silence here means its groups were left, not that it
    // was cut off.
    expectNothingPending(*memberInServer);
    expectNothingPending(*memberElsewhere);
}

}  // namespace
}  // namespace parlune::service::testkit
