// Role administration and override rules through the routes, on the whole service with its hub.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "http/json_util.h"
#include "hub_test_client.h"
#include "servers/role_repository.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// Throws on text that is no id, which ends the test at once.
std::int64_t toId(const std::string& text) {
    return http::idFromString(text).value();
}

// A server with a ladder of roles, most senior first:
//   Leads (5, ManageRoles) held by lead; Mods (4, ManageRoles, KickMembers) held by mod and peer;
//   Admins (3, Administrator) held by admin; Team (2, nothing) held by nobody; Crew (1) held by crew.
class RoleAdmin : public ::testing::Test {
  protected:
    // Checks with EXPECT, because the ASSERT macros return from the function and cannot be used in
    // a constructor.
    RoleAdmin() {
        for (const auto* name : {"owner", "lead", "mod", "peer", "admin", "crew", "stranger"})
            people_[name] = service_.signUp(name);
        const auto created =
            service_.callJson(verb::post, "/api/servers", token("owner"), json::object{{"name", "Ladder"}});
        serverId_ = std::string(created.json().at("id").as_string());
        auto servers = service_.repository<servers::ServerRepository>();
        // The owner is missing here because creating the server made them a member, and the
        // stranger because they must stay outside.
        for (const auto* name : {"lead", "mod", "peer", "admin", "crew"})
            EXPECT_TRUE(servers->addMember(toId(serverId_), toId(people_[name].id)));

        auto roles = service_.repository<servers::RoleRepository>();
        // Each new role lands at the bottom, so the most junior is created last.
        const std::vector<std::pair<const char*, std::vector<std::string>>> ladder = {
            {"Leads", {"ManageRoles"}},
            {"Mods", {"ManageRoles", "KickMembers"}},
            {"Admins", {"Administrator"}},
            {"Team", {}},
            {"Crew", {}}};
        // Leads is created at position 1 and pushed up by each of the four that follow, which
        // leaves it at 5, with Mods at 4, Admins at 3, Team at 2 and Crew at 1. Changing the order
        // of this list changes every rank the tests rely on.
        for (const auto& [name, permissions] : ladder) {
            auto role = roles->create(toId(serverId_), name);
            EXPECT_TRUE(role.has_value());
            servers::RoleChanges changes;
            changes.permissions = permissions;
            EXPECT_TRUE(roles->update(role->id, changes));
            roleIds_[name] = http::idToString(role->id);
        }
        // Team is left out so that tests can edit, delete and assign it without changing anybody's
        // rank.
        const std::map<std::string, std::string> holders = {
            {"lead", "Leads"}, {"mod", "Mods"}, {"peer", "Mods"}, {"admin", "Admins"}, {"crew", "Crew"}};
        for (const auto& [person, role] : holders) {
            EXPECT_TRUE(
                roles->setMemberRoles(toId(serverId_), toId(people_[person].id), {toId(roleIds_[role])}));
        }
    }

    // at() throws on a misspelt name, where operator[] would quietly add an empty account and send
    // an empty token.
    std::string token(const std::string& person) { return people_.at(person).accessToken; }
    std::string userId(const std::string& person) { return people_.at(person).id; }
    std::string base() const { return "/api/servers/" + serverId_; }

    // Prefixes the path with this fixture's server, so requests about another server must go
    // through service_ directly.
    HttpResult call(verb method, const std::string& person, const std::string& path,
                    const json::value& body = json::object{}) {
        return service_.callJson(method, base() + path, token(person), body);
    }
    // Reads as the owner, so the result does not depend on the rights of the person under test.
    // Each call asks the service again and shows the current state.
    json::array roles() {
        const auto answer = call(verb::get, "owner", "/roles");
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json().as_array();
    }
    // Gives a copy of the role as it is now, which lets a test keep one from before an edit and
    // compare it afterwards.
    json::object role(const std::string& name) {
        for (const auto& role : roles()) {
            if (role.at("name") == json::value(name)) return role.as_object();
        }
        ADD_FAILURE() << "no role " << name;
        return {};
    }
    // Finds the built-in role by its flag. It is not in roleIds_, which holds only the ladder's
    // roles.
    std::string defaultRoleId() {
        for (const auto& role : roles()) {
            if (role.at("isSystemDefault").as_bool()) return std::string(role.at("id").as_string());
        }
        return {};
    }
    // Keeps the order of the names. Reordering depends on that, since the list runs from the most
    // senior role down.
    json::array ids(std::initializer_list<const char*> names) {
        json::array array;
        for (const auto* name : names) array.emplace_back(roleIds_.at(name));
        return array;
    }
    std::string firstChannel() {
        const auto answer = call(verb::get, "owner", "/channels");
        return std::string(answer.json().as_array().at(0).at("id").as_string());
    }
    // Gives back a null client on failure after recording it, so callers must check the pointer
    // before using it.
    std::unique_ptr<HubTestClient> openHub(const std::string& person) {
        auto client = HubTestClient::open(service_.server(), token(person));
        EXPECT_TRUE(client);
        return client;
    }

    // Hub clients opened in a test are local to it, so they are gone before the fixture and its
    // service are destroyed.
    FullService service_;
    std::map<std::string, FullService::Account> people_;
    std::map<std::string, std::string> roleIds_;
    std::string serverId_;
};

struct Attempt {
    const char* name;
    const char* who;
    const char* target;  // a role name, or a person for member roles
    unsigned status;
};

// A person's rank is the position of their highest role. Managing a role needs ManageRoles or
// Administrator and, except for the owner, a rank above that role: mod at 4 may edit Team at 2,
// but not Mods at 4.
TEST_F(RoleAdmin, OnlyRanksStrictlyAboveARoleMayEditOrDeleteIt) {
    // The admin rows show that Administrator grants the right but not the rank: at 3 it reaches
    // Team and not Mods. The stranger gets 404 where a member without the right gets 403.
    const Attempt edits[] = {
        {"the owner edits the top role", "owner", "Leads", 200},
        {"ManageRoles edits a role below", "mod", "Team", 200},
        {"equal rank is refused", "mod", "Mods", 403},
        {"a role above is refused", "mod", "Leads", 403},
        {"Administrator edits below its rank", "admin", "Team", 200},
        {"Administrator without the rank is refused", "admin", "Mods", 403},
        {"no ManageRoles is refused", "crew", "Team", 403},
        {"a stranger learns nothing", "stranger", "Team", 404},
    };
    for (const auto& attempt : edits) {
        // Changes only the mentionable flag, so a refusal can only come from rights or rank and
        // not from a permission the editor lacks.
        const auto answer = call(verb::patch, attempt.who, "/roles/" + roleIds_.at(attempt.target),
                                 json::object{{"mentionable", true}});
        EXPECT_EQ(answer.status, attempt.status) << attempt.name << ": " << answer.body;
    }
    // The built-in role ranks below the whole ladder. It is left without permissions here, which
    // does not disturb the deletions below, as these depend on the ladder's own roles.
    EXPECT_EQ(
        call(verb::patch, "mod", "/roles/" + defaultRoleId(), json::object{{"permissions", json::array{}}})
            .status,
        200U)
        << "anyone with a role and ManageRoles edits the built-in role";
    EXPECT_EQ(call(verb::patch, "owner", "/roles/999999").status, 404U);

    // The order counts: the refused attempts leave the roles in place, then mod deletes Team, and
    // only after that can the owner's attempt find it gone.
    const Attempt deletions[] = {
        {"equal rank is refused", "mod", "Mods", 403},
        {"Administrator without the rank is refused", "admin", "Mods", 403},
        {"no ManageRoles is refused", "crew", "Team", 403},
        {"ManageRoles deletes a role below", "mod", "Team", 204},
        {"a deleted role is gone", "owner", "Team", 404},
    };
    for (const auto& attempt : deletions) {
        const auto answer = call(verb::delete_, attempt.who, "/roles/" + roleIds_.at(attempt.target));
        EXPECT_EQ(answer.status, attempt.status) << attempt.name << ": " << answer.body;
    }
    const auto builtIn = call(verb::delete_, "owner", "/roles/" + defaultRoleId());
    // Answered as an invalid request and not as a forbidden one, since no rank or permission would
    // make the built-in role deletable.
    EXPECT_EQ(builtIn.status, 400U) << builtIn.body;
    EXPECT_EQ(builtIn.json().at("code"), "common.validation_failed");
}

TEST_F(RoleAdmin, NewRolesStartAtTheBottomForAnyoneWhoManagesRoles) {
    // Sent with an empty body, so name, colour and permissions are the service's defaults.
    const auto created = call(verb::post, "mod", "/roles");
    ASSERT_EQ(created.status, 201U) << created.body;
    const auto role = created.json().as_object();
    EXPECT_EQ(role.at("name"), "new role");
    EXPECT_EQ(role.at("position"), 1);
    EXPECT_TRUE(role.at("permissions").as_array().empty());
    EXPECT_TRUE(role.at("colorHex").is_null());
    // Needs this->, because the local variable role hides the helper of that name. Crew was at 1
    // and moved to 2 to make room at the bottom.
    EXPECT_EQ(this->role("Crew").at("position"), 2) << "the others move up one place";
    EXPECT_EQ(call(verb::patch, "mod", "/roles/" + std::string(role.at("id").as_string()),
                   json::object{{"name", "Helpers"}})
                  .status,
              200U)
        << "its creator can edit it";

    // Crew belongs to the server but lacks the right, so it gets 403; to the stranger the server
    // does not exist.
    EXPECT_EQ(call(verb::post, "crew", "/roles").status, 403U);
    EXPECT_EQ(call(verb::post, "stranger", "/roles").status, 404U);
}

TEST_F(RoleAdmin, OnlyPermissionsTheEditorHoldsCanBeGranted) {
    // Mod holds KickMembers through Mods but not BanMembers. Team is below mod, so rank is not
    // what stops this edit.
    const auto refused = call(verb::patch, "mod", "/roles/" + roleIds_["Team"],
                              json::object{{"permissions", json::array{"KickMembers", "BanMembers"}}});
    ASSERT_EQ(refused.status, 403U) << refused.body;
    // Only the permission that is lacking is named, so the client can point at it; KickMembers is
    // not in the list.
    EXPECT_EQ(refused.json().at("metadata").at("permissions"), (json::array{"BanMembers"}));
    // KickMembers would have been allowed on its own, but one refused permission stops the whole
    // edit.
    EXPECT_TRUE(role("Team").at("permissions").as_array().empty()) << "nothing was written";

    EXPECT_EQ(call(verb::patch, "mod", "/roles/" + roleIds_["Team"],
                   json::object{{"permissions", json::array{"KickMembers"}}})
                  .status,
              200U);
    EXPECT_EQ(call(verb::patch, "admin", "/roles/" + roleIds_["Team"],
                   json::object{{"permissions", json::array{"KickMembers", "BanMembers"}}})
                  .status,
              200U)
        << "Administrator grants anything below its rank";
    // Depends on the step before, in which admin gave Team both permissions. Mod drops KickMembers
    // and keeps BanMembers, so the edit adds nothing and there is nothing to refuse.
    EXPECT_EQ(call(verb::patch, "mod", "/roles/" + roleIds_["Team"],
                   json::object{{"permissions", json::array{"BanMembers"}}})
                  .status,
              200U)
        << "what the role has already stays, even when the editor lacks it";
}

TEST_F(RoleAdmin, AnEditIsCheckedWholeAndStoredAsTheClientReadsIt) {
    struct Invalid {
        const char* name;
        json::object body;
        const char* field;
    };
    // "a1b2c3d" has seven characters, as many as a valid "#a1b2c3", so a check of the length alone
    // would let it through. The name of 65 characters is one over the limit.
    const Invalid invalid[] = {
        {"blank name", {{"name", "   "}}, "name"},
        {"name over 64 characters", {{"name", std::string(65, 'x')}}, "name"},
        {"short colour", {{"colorHex", "#abc"}}, "colorHex"},
        {"colour without #", {{"colorHex", "a1b2c3d"}}, "colorHex"},
        {"unknown permission", {{"permissions", json::array{"Superuser"}}}, "permissions"},
        {"flag of the wrong type", {{"displaySeparately", "yes"}}, "displaySeparately"},
    };
    const auto before = role("Team");
    for (const auto& c : invalid) {
        auto body = c.body;
        body["mentionable"] = true;  // a valid field next to the bad one is not written either
        const auto answer = call(verb::patch, "owner", "/roles/" + roleIds_["Team"], body);
        EXPECT_EQ(answer.status, 400U) << c.name << ": " << answer.body;
        // The details are read only from the expected kind of answer, because another body may
        // lack these fields.
        if (answer.status == 400U) {
            EXPECT_EQ(answer.json().at("code"), "common.validation_failed") << c.name;
            EXPECT_EQ(answer.json().at("metadata").at("field"), json::value(c.field)) << c.name;
        }
    }
    // Compares the whole role once all the bad edits are done, so a single field written by one of
    // them would show.
    EXPECT_EQ(role("Team"), before);

    // The name is 67 characters as sent, but the 3 spaces around it are removed before the limit
    // of 64 is applied, so it just fits.
    const auto saved = call(verb::patch, "owner", "/roles/" + roleIds_["Team"],
                            json::object{{"name", "  " + std::string(64, 'x') + " "},
                                         {"colorHex", "#a1b2c3"},
                                         {"permissions", json::array{"Speak", "KickMembers", "Speak"}},
                                         {"displaySeparately", true},
                                         {"mentionable", true}});
    ASSERT_EQ(saved.status, 200U) << saved.body;
    const auto role = saved.json();
    EXPECT_EQ(role.at("name"), json::value(std::string(64, 'x')));
    EXPECT_EQ(role.at("colorHex"), "#A1B2C3");
    // Speak was sent twice and before KickMembers; it is stored once and in the service's own
    // order. The extra parentheses keep the macro from splitting its arguments at the comma.
    EXPECT_EQ(role.at("permissions"), (json::array{"KickMembers", "Speak"}));
    EXPECT_EQ(role.at("displaySeparately"), true);
    EXPECT_EQ(role.at("mentionable"), true);
    // Editing a role does not move it: Team stays at 2.
    EXPECT_EQ(role.at("position"), 2);
    // An explicit null removes the colour, whereas a field that is not sent leaves the role as it
    // was.
    const auto cleared =
        call(verb::patch, "owner", "/roles/" + roleIds_["Team"], json::object{{"colorHex", nullptr}});
    EXPECT_TRUE(cleared.json().at("colorHex").is_null());

    // The built-in role takes permissions only; the rest of the client's full edit is left as it is.
    const auto builtIn = call(verb::patch, "owner", "/roles/" + defaultRoleId(),
                              json::object{{"name", "renamed"},
                                           {"colorHex", "#FFFFFF"},
                                           {"permissions", json::array{"ViewChannel"}},
                                           {"displaySeparately", true},
                                           {"mentionable", true}});
    // The name, colour and flags are passed over without an error, so a client can send its full
    // form for this role too.
    ASSERT_EQ(builtIn.status, 200U) << builtIn.body;
    EXPECT_EQ(builtIn.json().at("name"), "@everyone");
    EXPECT_TRUE(builtIn.json().at("colorHex").is_null());
    EXPECT_EQ(builtIn.json().at("permissions"), (json::array{"ViewChannel"}));
    EXPECT_EQ(builtIn.json().at("mentionable"), false);
}

TEST_F(RoleAdmin, ReorderingKeepsRolesAtOrAboveTheActorInPlace) {
    struct Order {
        const char* name;
        const char* who;
        json::array roleIds;
        unsigned status;
    };
    // Each list runs from the most senior role down, and the cases build on each other. Mod's
    // first order keeps Leads and Mods in front and rearranges only the three below. Moving Crew
    // before Mods, or swapping Mods and Leads, changes places at or above mod's own and is
    // refused.
    const Order orders[] = {
        {"the mod moves what is below them", "mod", ids({"Leads", "Mods", "Crew", "Team", "Admins"}), 204},
        {"the mod cannot lift a role above themselves", "mod",
         ids({"Leads", "Crew", "Mods", "Team", "Admins"}), 403},
        {"nor move their own role", "mod", ids({"Mods", "Leads", "Crew", "Team", "Admins"}), 403},
        {"a missing role is refused", "owner", ids({"Leads", "Mods", "Admins", "Team"}), 400},
        {"the built-in role is never listed", "owner",
         json::array{roleIds_["Leads"], roleIds_["Mods"], roleIds_["Admins"], roleIds_["Team"],
                     roleIds_["Crew"], defaultRoleId()},
         400},
        {"no ManageRoles is refused", "crew", ids({"Leads", "Mods", "Admins", "Team", "Crew"}), 403},
        {"the owner moves anything", "owner", ids({"Crew", "Leads", "Mods", "Admins", "Team"}), 204},
    };
    for (const auto& order : orders) {
        const auto answer =
            call(verb::put, order.who, "/roles/order", json::object{{"roleIds", order.roleIds}});
        EXPECT_EQ(answer.status, order.status) << order.name << ": " << answer.body;
    }
    // The roles route lists the most senior first, so the names can be compared with the order the
    // owner sent last. The built-in role closes the list though nobody sent it.
    std::vector<std::string> names;
    for (const auto& role : roles()) names.emplace_back(role.at("name").as_string());
    EXPECT_EQ(names, (std::vector<std::string>{"Crew", "Leads", "Mods", "Admins", "Team", "@everyone"}));
    // Five roles were ordered, so the first one gets position 5 and the last gets 1.
    EXPECT_EQ(role("Crew").at("position"), 5);
}

TEST_F(RoleAdmin, MemberRolesChangeOnlyBelowTheActorAndNeverForTheOwner) {
    struct Assignment {
        const char* name;
        const char* who;
        const char* target;
        json::array roleIds;
        unsigned status;
    };
    // Both sides are checked: the person must rank below the actor, and so must each role that is
    // given or taken. Mod may hand out Team, but not to peer, who stands level at 4. Acting on
    // oneself is allowed as long as the top role stays. The cases run on one server and build on
    // each other.
    const Assignment assignments[] = {
        {"a junior member gets a role below", "mod", "crew", ids({"Crew", "Team"}), 204},
        {"a role at the actor's rank cannot be given", "mod", "crew", ids({"Crew", "Mods"}), 403},
        {"a peer of equal rank is refused", "mod", "peer", ids({"Mods", "Team"}), 403},
        {"the owner's roles are refused", "lead", "owner", ids({"Team"}), 403},
        {"own roles below one's rank may change", "mod", "mod", ids({"Mods", "Team"}), 204},
        {"but not one's top role", "mod", "mod", ids({"Team"}), 403},
        {"Administrator without the rank is refused", "admin", "mod", ids({"Mods"}), 403},
        {"Administrator acts below its rank", "admin", "crew", ids({"Crew"}), 204},
        {"no ManageRoles is refused", "crew", "crew", ids({"Crew", "Team"}), 403},
        {"an unknown role is refused", "owner", "crew", json::array{"999999"}, 400},
        {"the built-in role is not assignable", "owner", "crew", json::array{defaultRoleId()}, 400},
        {"the owner changes anyone", "owner", "lead", ids({"Crew"}), 204},
    };
    for (const auto& a : assignments) {
        // The list replaces the member's roles as a whole, so a role that is left out is taken
        // away.
        const auto answer = call(verb::put, a.who, "/members/" + userId(a.target) + "/roles",
                                 json::object{{"roleIds", a.roleIds}});
        EXPECT_EQ(answer.status, a.status) << a.name << ": " << answer.body;
    }
    const auto members = call(verb::get, "owner", "/members").json().as_array();
    // Collected by user id, so the checks below do not depend on the order of the member list.
    std::map<std::string, json::value> roleIdsOf;
    for (const auto& member : members)
        roleIdsOf[std::string(member.at("userId").as_string())] = member.at("roleIds");
    // Mod gave crew Team as well, and admin's later list without it took Team away again.
    EXPECT_EQ(roleIdsOf[userId("crew")], ids({"Crew"}));
    // Shows that the refused attempts changed nothing: mod still has the Mods role that one of
    // them would have dropped.
    EXPECT_EQ(roleIdsOf[userId("mod")], ids({"Mods", "Team"}));
    EXPECT_EQ(roleIdsOf[userId("lead")], ids({"Crew"}));

    // The stranger has an account but is no member here. The server itself is known to the owner,
    // so the answer has its own code for the member.
    const auto unknown = call(verb::put, "owner", "/members/" + userId("stranger") + "/roles",
                              json::object{{"roleIds", json::array{}}});
    EXPECT_EQ(unknown.status, 404U);
    EXPECT_EQ(unknown.json().at("code"), "moderation.member_not_found");
}

// Follows a member whose only way into a channel is a role, through the loss of that role, on open
// hub connections.
TEST_F(RoleAdmin, LosingTheRoleThatOpenedAChannelLeavesItsHubGroup) {
    const auto channelId = firstChannel();
    // Everyone is denied ViewChannel and Crew is allowed it, and the role's allow wins over the
    // deny for everyone. Without the Crew role this member could not see the channel at all; the
    // owner sees it regardless.
    ASSERT_EQ(
        call(verb::put, "owner", "/channels/" + channelId + "/permissions",
             json::object{
                 {"overrides", json::array{json::object{{"targetType", "Everyone"},
                                                        {"denyPermissions", json::array{"ViewChannel"}}},
                                           json::object{{"targetType", "Role"},
                                                        {"targetRoleId", roleIds_["Crew"]},
                                                        {"allowPermissions", json::array{"ViewChannel"}}}}}})
            .status,
        204U);
    auto ownerHub = openHub("owner");
    auto crewHub = openHub("crew");
    ASSERT_TRUE(ownerHub && crewHub);
    // Both join the server's group as well as the channel's. Each answer is read before the next
    // call, because nextRecord() hands out records in order and a leftover one would be taken for
    // a later answer.
    for (auto* client : {ownerHub.get(), crewHub.get()}) {
        client->invoke("JoinServer", serverId_, "server");
        EXPECT_EQ(client->nextRecord(), json::parse(R"({"type":3,"invocationId":"server"})"));
        client->invoke("JoinChannel", channelId, "channel");
        EXPECT_EQ(client->nextRecord(), json::parse(R"({"type":3,"invocationId":"channel"})"));
    }

    // An empty list takes away Crew, the only role this member holds, and leaves the membership in
    // place.
    ASSERT_EQ(call(verb::put, "owner", "/members/" + userId("crew") + "/roles",
                   json::object{{"roleIds", json::array{}}})
                  .status,
              204U);
    const json::value changed =
        json::object{{"type", 1},
                     {"target", "ServerRolesChanged"},
                     {"arguments", json::array{json::object{{"serverId", serverId_}}}}};
    EXPECT_EQ(ownerHub->nextRecord(), changed);
    // The crew member still hears about the change, because leaving the channel's group does not
    // take them out of the server's.
    EXPECT_EQ(crewHub->nextRecord(), changed);

    // The channel's traffic passes the crew member by from now on, and they cannot join again.
    ownerHub->invoke("StartTyping", channelId, "typing");
    // Waiting for this answer makes sure the typing call was handled before the crew member's next
    // call goes out.
    EXPECT_EQ(ownerHub->nextRecord(), json::parse(R"({"type":3,"invocationId":"typing"})"));
    crewHub->invoke("JoinChannel", channelId, "again");
    const auto again = crewHub->nextRecord();
    ASSERT_TRUE(again.has_value());
    // This also proves that no typing record reached the crew member: it would have been next in
    // line, and it has no "error" field.
    EXPECT_TRUE(again->as_object().contains("error")) << json::serialize(*again);
}

// Builds a rule that applies to all members. The lists are taken by value and moved in, so callers
// can pass braces.
json::object everyoneRule(json::array allow, json::array deny) {
    return {{"targetType", "Everyone"},
            {"allowPermissions", std::move(allow)},
            {"denyPermissions", std::move(deny)}};
}

TEST_F(RoleAdmin, OverrideRulesReadBackAsWrittenAndNeedChannelOrRoleRights) {
    const auto path = "/channels/" + firstChannel() + "/permissions";
    // Covers the three kinds of target. Team and crew both rank below mod, who writes the list,
    // and mod holds the permissions being allowed.
    const json::array rules{
        everyoneRule({"SendMessages", "AddReactions"}, {"Stream"}),
        json::object{{"targetType", "Role"},
                     {"targetRoleId", roleIds_["Team"]},
                     {"allowPermissions", json::array{}},
                     {"denyPermissions", json::array{}}},
        json::object{{"targetType", "Member"},
                     {"targetUserId", userId("crew")},
                     {"allowPermissions", json::array{"ViewChannel"}},
                     {"denyPermissions", json::array{"Speak"}}},
    };
    ASSERT_EQ(call(verb::put, "mod", path, json::object{{"overrides", rules}}).status, 204U)
        << "ManageRoles suffices";
    const auto read = call(verb::get, "mod", path);
    ASSERT_EQ(read.status, 200U) << read.body;
    const auto stored = read.json().as_array();
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_TRUE(stored[0].at("id").is_string());
    // The rules come back in the order they were sent, which is why the indexes below match the
    // list above.
    EXPECT_EQ(stored[0].at("targetType"), "Everyone");
    EXPECT_TRUE(stored[0].at("targetRoleId").is_null());
    EXPECT_TRUE(stored[0].at("targetUserId").is_null());
    // Sent as SendMessages, AddReactions: within a rule the permissions come back in the service's
    // own order.
    EXPECT_EQ(stored[0].at("allowPermissions"), (json::array{"AddReactions", "SendMessages"}));
    EXPECT_EQ(stored[0].at("denyPermissions"), (json::array{"Stream"}));
    EXPECT_EQ(stored[1].at("targetRoleId"), json::value(roleIds_["Team"]));
    EXPECT_TRUE(stored[1].at("allowPermissions").as_array().empty()) << "an empty rule is kept";
    EXPECT_EQ(stored[2].at("targetUserId"), json::value(userId("crew")));

    // Crew can see the channel but holds no managing permission, hence 403 for reading and writing
    // alike; the stranger gets 404.
    EXPECT_EQ(call(verb::get, "crew", path).status, 403U);
    EXPECT_EQ(call(verb::put, "crew", path, json::object{{"overrides", json::array{}}}).status, 403U);
    EXPECT_EQ(call(verb::get, "stranger", path).status, 404U);
    EXPECT_EQ(call(verb::get, "owner", "/channels/999999/permissions").status, 404U);

    // A channel of another server is not reachable through this one.
    const auto other =
        service_.callJson(verb::post, "/api/servers", token("owner"), json::object{{"name", "Elsewhere"}});
    const auto otherId = std::string(other.json().at("id").as_string());
    // Goes through service_ because call() would put the first server's path in front.
    const auto otherChannel =
        service_.call(verb::get, "/api/servers/" + otherId + "/channels", token("owner"));
    const auto foreign = std::string(otherChannel.json().as_array().at(0).at("id").as_string());
    EXPECT_EQ(call(verb::get, "owner", "/channels/" + foreign + "/permissions").status, 404U);

    // Categories work the same way.
    const auto categories = call(verb::get, "owner", "/channels/categories").json().as_array();
    const auto categoryPath =
        "/categories/" + std::string(categories.at(0).at("id").as_string()) + "/permissions";
    // Sends a rule that only denies. It replaces whatever the category had, as the count of one
    // below confirms.
    ASSERT_EQ(call(verb::put, "owner", categoryPath,
                   json::object{{"overrides", json::array{everyoneRule({}, {"SendMessages"})}}})
                  .status,
              204U);
    EXPECT_EQ(call(verb::get, "owner", categoryPath).json().as_array().size(), 1U);
    EXPECT_EQ(
        call(verb::put, "owner", "/categories/999999/permissions", json::object{{"overrides", json::array{}}})
            .status,
        404U);
    ASSERT_EQ(call(verb::put, "owner", categoryPath, json::object{{"overrides", json::array{}}}).status,
              204U);
    EXPECT_TRUE(call(verb::get, "owner", categoryPath).json().as_array().empty())
        << "an empty list clears them";
}

TEST_F(RoleAdmin, BadOverrideListsAreRefusedWhole) {
    const auto path = "/channels/" + firstChannel() + "/permissions";
    // A valid rule is stored first, so a refused list that wiped or replaced it would be noticed.
    const json::array kept{everyoneRule({"SendMessages"}, {})};
    ASSERT_EQ(call(verb::put, "owner", path, json::object{{"overrides", kept}}).status, 204U);
    // Kept as raw text with the rule ids in it, so even deleting the rule and writing an equal one
    // under a new id would show.
    const auto before = call(verb::get, "owner", path).body;

    struct Invalid {
        const char* name;
        json::value rule;
        const char* field;
    };
    // Field names the part of the request the client should mark. A rule for one target may not
    // repeat it in a second rule, and a permission may not stand on both sides of the same rule.
    const Invalid invalid[] = {
        {"unknown target type", json::object{{"targetType", "Group"}}, "targetType"},
        {"role rule without a role", json::object{{"targetType", "Role"}}, "targetRoleId"},
        {"unknown role", json::object{{"targetType", "Role"}, {"targetRoleId", "999999"}}, "targetRoleId"},
        {"the built-in role", json::object{{"targetType", "Role"}, {"targetRoleId", defaultRoleId()}},
         "targetRoleId"},
        {"not a member", json::object{{"targetType", "Member"}, {"targetUserId", userId("stranger")}},
         "targetUserId"},
        {"unknown permission", everyoneRule({"Superuser"}, {}), "allowPermissions"},
        {"allowed and denied at once", everyoneRule({"Speak"}, {"Speak"}), "denyPermissions"},
        {"two rules for one target", everyoneRule({}, {}), "overrides"},  // next to the first rule
    };
    for (const auto& c : invalid) {
        // Each bad rule follows a good one for everyone, so the second rule for everyone is the
        // duplicate. Two other cases are also for everyone but expect their permission field, so a
        // rule's own content is judged before duplicates are.
        const json::array overrides{everyoneRule({"Connect"}, {}), c.rule};
        const auto answer = call(verb::put, "owner", path, json::object{{"overrides", overrides}});
        EXPECT_EQ(answer.status, 400U) << c.name << ": " << answer.body;
        if (answer.status == 400U) {
            EXPECT_EQ(answer.json().at("metadata").at("field"), json::value(c.field)) << c.name;
        }
    }
    // A missing list is an error, while an empty one is a valid request that clears the rules.
    EXPECT_EQ(call(verb::put, "owner", path, json::object{}).status, 400U) << "no overrides at all";

    // Nobody allows through a rule what they do not hold; what a target was allowed already may stay.
    const auto escalation =
        call(verb::put, "mod", path,
             json::object{{"overrides", json::array{everyoneRule({"SendMessages", "BanMembers"}, {})}}});
    EXPECT_EQ(escalation.status, 403U) << escalation.body;
    // Covers the refused escalation and all the invalid lists before it, since the first stored
    // rule must have survived every one of them.
    EXPECT_EQ(call(verb::get, "owner", path).body, before);
    // Passes because mod holds KickMembers through the Mods role, unlike BanMembers in the attempt
    // before.
    EXPECT_EQ(
        call(verb::put, "mod", path,
             json::object{{"overrides", json::array{everyoneRule({"SendMessages", "KickMembers"}, {})}}})
            .status,
        204U);
}

// The text category is for Leads only (so is its channel); in the voice channel Mods lose ManageRoles.
// Holding a managing permission server-wide reaches neither.
TEST_F(RoleAdmin, RulesAreReachableOnlyWhereTheEditorSeesAndManagesThem) {
    const auto channels = call(verb::get, "owner", "/channels").json().as_array();
    // Chosen by type, so the test does not depend on the order of the channels. The references
    // point into the local copy above, which lives as long as the test.
    const auto& text = channels.at(0).at("type") == "text" ? channels.at(0) : channels.at(1);
    const auto& voice = channels.at(0).at("type") == "text" ? channels.at(1) : channels.at(0);
    const auto hidden = "/channels/" + std::string(text.at("id").as_string()) + "/permissions";
    const auto category = "/categories/" + std::string(text.at("categoryId").as_string()) + "/permissions";
    const auto voicePath = "/channels/" + std::string(voice.at("id").as_string()) + "/permissions";
    // Denies the view to everyone and allows it to Leads. Mod, crew and peer lose the category
    // and, with it, the text channel inside.
    const json::array leadsOnly{
        everyoneRule({}, {"ViewChannel"}),
        json::object{{"targetType", "Role"},
                     {"targetRoleId", roleIds_["Leads"]},
                     {"allowPermissions", json::array{"ViewChannel"}}},
    };
    ASSERT_EQ(call(verb::put, "owner", category, json::object{{"overrides", leadsOnly}}).status, 204U);
    // Denies Mods only ManageRoles here, so mod still sees the voice channel but can no longer
    // manage its rules, despite having that permission on the server.
    ASSERT_EQ(call(verb::put, "owner", voicePath,
                   json::object{{"overrides",
                                 json::array{json::object{{"targetType", "Role"},
                                                          {"targetRoleId", roleIds_["Mods"]},
                                                          {"denyPermissions", json::array{"ManageRoles"}}}}}})
                  .status,
              204U);
    // Joins the three rule lists into one text. It reads them anew on each call, so calling it
    // before and after the attempts shows any change.
    const auto storedBefore = [&] {
        return call(verb::get, "owner", hidden).body + call(verb::get, "owner", category).body +
               call(verb::get, "owner", voicePath).body;
    };
    const auto before = storedBefore();

    struct Case {
        const char* name;
        const char* who;
        verb method;
        std::string path;
        unsigned status;
        const char* code;
    };
    // A hidden channel answers 404, as if it did not exist, while a hidden category and a visible
    // channel without the right answer 403. The stranger fails earlier, at the server itself.
    const Case cases[] = {
        {"ManageRoles cannot read a channel it cannot see", "mod", verb::get, hidden, 404,
         "common.not_found"},
        {"nor clear its rules to get in", "mod", verb::put, hidden, 404, "common.not_found"},
        {"nor clear those of a category it cannot see", "mod", verb::put, category, 403, "common.forbidden"},
        {"ManageRoles denied in the channel", "mod", verb::put, voicePath, 403, "common.forbidden"},
        {"no managing permission at all", "crew", verb::get, voicePath, 403, "common.forbidden"},
        {"a stranger", "stranger", verb::get, voicePath, 404, "moderation.server_not_found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body holds an empty list, which would clear the rules if a write got through. The
        // reads send it too.
        expectError(call(c.method, c.who, c.path, json::object{{"overrides", json::array{}}}), c.status,
                    c.code);
    }
    EXPECT_EQ(storedBefore(), before) << "nothing was written";
    const auto modSees = call(verb::get, "mod", "/channels").json().as_array();
    // Mod is left with the voice channel only, so none of the attempts opened the text channel.
    EXPECT_EQ(modSees.size(), 1U) << "the channel stays hidden";

    EXPECT_EQ(call(verb::get, "lead", hidden).status, 200U) << "seeing and managing there suffices";
    EXPECT_EQ(call(verb::get, "admin", hidden).status, 200U) << "no rule keeps Administrator out";
    // Lead may not change a rule for Leads, being level with that role. Sending the rule back as
    // it stands is no change, so the list is accepted.
    EXPECT_EQ(call(verb::put, "lead", category, json::object{{"overrides", leadsOnly}}).status, 204U)
        << "the rule of the editor's own role may be saved unchanged";
}

// Stored in the voice channel and its category: a deny each for Leads (above mod), Team (below) and
// lead (above); mod (ManageRoles, rank 4) edits.
TEST_F(RoleAdmin, RulesBindingRolesOrMembersNotBelowTheEditorStayAsTheyAre) {
    const auto channels = call(verb::get, "owner", "/channels").json().as_array();
    const auto& voice = channels.at(0).at("type") == "voice" ? channels.at(0) : channels.at(1);
    // Keyed by the word the cases use, so each case can pick the channel or its category.
    const std::map<std::string, std::string> paths = {
        {"channel", "/channels/" + std::string(voice.at("id").as_string()) + "/permissions"},
        {"category", "/categories/" + std::string(voice.at("categoryId").as_string()) + "/permissions"}};
    // Only denies are needed here. An empty list gives a rule that stays in place but restricts
    // nothing.
    const auto roleRule = [&](const char* role, json::array deny) {
        return json::object{
            {"targetType", "Role"}, {"targetRoleId", roleIds_.at(role)}, {"denyPermissions", deny}};
    };
    const auto memberRule = [&](const char* person, json::array deny) {
        return json::object{
            {"targetType", "Member"}, {"targetUserId", userId(person)}, {"denyPermissions", deny}};
    };
    // The cases refer to these by index: 0 is Leads, 1 is Team and 2 is the member lead. Only Team
    // is below mod.
    const json::array stored{roleRule("Leads", {"Speak"}), roleRule("Team", {"Speak"}),
                             memberRule("lead", {"Stream"})};
    // Works on a copy, so adding a rule for one case leaves the stored list untouched for the
    // next.
    const auto storedAnd = [&](json::object extra) {
        auto list = stored;
        list.emplace_back(std::move(extra));
        return list;
    };

    struct Case {
        const char* name;
        const char* who;
        const char* surface;
        json::array overrides;
        unsigned status;
    };
    // What counts is the difference from the stored rules. Leaving out index 0 would lift a deny
    // on Leads, which outranks mod, so it is refused. Keeping 2 and 0 in reverse order while
    // emptying Team's rule and adding one for crew touches only lower ranks, so it passes. A new
    // rule for Mods that neither allows nor denies anything counts as no change.
    const Case cases[] = {
        {"lifting a deny on a higher role", "mod", "channel", {stored.at(1), stored.at(2)}, 403},
        {"the same in a category", "mod", "category", {stored.at(1), stored.at(2)}, 403},
        {"emptying a higher member's rule",
         "mod",
         "channel",
         {stored.at(0), stored.at(1), memberRule("lead", {})},
         403},
        {"adding a rule for the editor's own role", "mod", "channel", storedAnd(roleRule("Mods", {"Speak"})),
         403},
        {"adding a rule for a peer", "mod", "channel", storedAnd(memberRule("peer", {"Speak"})), 403},
        {"adding a rule for the owner, who holds no role", "mod", "channel",
         storedAnd(memberRule("owner", {"Speak"})), 403},
        {"Administrator is bound by its rank too", "admin", "channel", storedAnd(roleRule("Mods", {"Speak"})),
         403},
        {"changing what binds those below, higher rules kept in another order",
         "mod",
         "channel",
         {stored.at(2), roleRule("Team", {}), memberRule("crew", {"Speak"}), stored.at(0)},
         204},
        {"an empty rule for a higher role changes nothing", "mod", "category",
         storedAnd(roleRule("Mods", {})), 204},
        {"the owner changes anything", "owner", "channel", {}, 204},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& path = paths.at(c.surface);
        // The owner restores the same rules before each case, so the cases do not depend on each
        // other's outcome.
        ASSERT_EQ(call(verb::put, "owner", path, json::object{{"overrides", stored}}).status, 204U);
        const auto before = call(verb::get, "owner", path).body;
        const auto answer = call(verb::put, c.who, path, json::object{{"overrides", c.overrides}});
        if (c.status == 403U) {
            expectError(answer, 403, "common.forbidden");
            // Compares the raw answers, so a rule that was changed, lost or moved by a refused
            // request would be seen.
            EXPECT_EQ(call(verb::get, "owner", path).body, before) << "nothing was written";
        } else {
            EXPECT_EQ(answer.status, c.status) << answer.body;
        }
    }
}

}  // namespace
}  // namespace parlune::service::testkit
