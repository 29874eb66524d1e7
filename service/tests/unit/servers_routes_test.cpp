/*
 * Exercises the /api/servers routes, plus the hub's join check and the profile route that depend
 * on server membership, against a service started with servers enabled. Tests first register
 * people, then send requests with the access tokens they got back, and compare status codes, error
 * codes and JSON fields. Refusals go through expectError, while successful replies are parsed and
 * read field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts_test_support.h"
#include "servers/permissions.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;

// GoogleTest builds a new fixture object for every TEST_F, so each test gets its own service_ and
// has to sign up its own people.
class ServersRoutes : public ::testing::Test {
  protected:
    ServersRoutes() : service_(withServers()) {}

    // Static because it runs in the constructor's initializer list, before service_ exists.
    static AccountsServer::Options withServers() {
        AccountsServer::Options options;
        options.withServers = true;
        return options;
    }

    struct Person {
        std::string id;
        std::string token;
    };
    // at() throws when a key is missing, so a reply without a user or token fails the test here
    // instead of yielding an empty Person.
    Person signUp(const std::string& username) {
        const auto auth = service_.registerUser(username);
        return {std::string(auth.at("user").at("id").as_string()),
                std::string(auth.at("accessToken").as_string())};
    }
    // Returns the raw result without checking the status, so tests can use it for refused requests
    // as well.
    HttpResult createServer(const Person& owner, const boost::json::value& body) {
        return service_.call(verb::post, "/api/servers", owner.token, body);
    }

    AccountsServer service_;
};

TEST_F(ServersRoutes, TheCreatorOwnsTheNewServerWithEveryPermissionAndSeesItListed) {
    const auto owner = signUp("owner");
    // The spaces around the name are deliberate: the reply must hold the trimmed "Night Owls".
    const auto created = createServer(owner, boost::json::object{{"name", "  Night Owls  "}});
    ASSERT_EQ(created.status, 201U) << created.body;
    const auto server = created.json().as_object();
    EXPECT_EQ(server.at("name").as_string(), "Night Owls");
    EXPECT_EQ(server.at("ownerId").as_string(), owner.id);
    EXPECT_EQ(server.at("memberCount").as_int64(), 1);
    EXPECT_TRUE(server.at("iconUrl").is_null());
    // Compares only the number of permissions, taken from the shared table, so adding a name there
    // needs no edit here.
    EXPECT_EQ(server.at("currentUserPermissions").as_array().size(), servers::kPermissionNames.size());

    const auto listed = service_.call(verb::get, "/api/servers", owner.token);
    ASSERT_EQ(listed.status, 200U);
    // Must stop the test on a wrong size, because the next line indexes element 0 without a bounds
    // check.
    ASSERT_EQ(listed.json().as_array().size(), 1U);
    EXPECT_EQ(listed.json().as_array()[0].at("id"), server.at("id"));
    const auto fetched =
        service_.call(verb::get, "/api/servers/" + std::string(server.at("id").as_string()), owner.token);
    EXPECT_EQ(fetched.status, 200U);
}

TEST_F(ServersRoutes, OutsidersCannotSeeOrJoinTheGroupOfAServer) {
    const auto owner = signUp("owner");
    const auto stranger = signUp("stranger");
    const auto id = std::string(
        createServer(owner, boost::json::object{{"name", "Private"}}).json().at("id").as_string());

    // A real server seen by a non-member, an unknown id and a non-numeric id must all give the
    // same 404 and code.
    expectError(service_.call(verb::get, "/api/servers/" + id, stranger.token), 404,
                "moderation.server_not_found");
    expectError(service_.call(verb::get, "/api/servers/999999", owner.token), 404,
                "moderation.server_not_found");
    expectError(service_.call(verb::get, "/api/servers/not-a-number", owner.token), 404,
                "moderation.server_not_found");
    EXPECT_TRUE(service_.call(verb::get, "/api/servers", stranger.token).json().as_array().empty());

    EXPECT_TRUE(service_.hub().mayJoin(hub::GroupKind::server, owner.id, id));
    EXPECT_FALSE(service_.hub().mayJoin(hub::GroupKind::server, stranger.id, id));
    EXPECT_FALSE(service_.hub().mayJoin(hub::GroupKind::server, owner.id, "x"));
}

TEST_F(ServersRoutes, BadNamesAreRefusedAndNothingIsCreated) {
    const auto owner = signUp("owner");
    struct Case {
        boost::json::value body;
        unsigned status;
        const char* code;
    };
    // A name of only spaces counts as missing, like an empty one, while 101 characters, a number
    // or an absent key fail validation. An array body is valid JSON but is still answered with
    // common.invalid_json.
    const Case cases[] = {
        {boost::json::object{{"name", "   "}}, 400, "moderation.server_name_required"},
        {boost::json::object{{"name", ""}}, 400, "moderation.server_name_required"},
        {boost::json::object{{"name", std::string(101, 'x')}}, 400, "common.validation_failed"},
        {boost::json::object{{"name", 7}}, 400, "common.validation_failed"},
        {boost::json::object{}, 400, "common.validation_failed"},
        {boost::json::array{}, 400, "common.invalid_json"},
    };
    for (const auto& c : cases) {
        expectError(createServer(owner, c.body), c.status, c.code);
    }
    // One listing after the loop covers all the cases, since this owner never made a valid
    // request.
    EXPECT_TRUE(service_.call(verb::get, "/api/servers", owner.token).json().as_array().empty());
    expectError(service_.call(verb::get, "/api/servers"), 401, "auth.authentication_required");
}

TEST_F(ServersRoutes, ProfilesShowTheServersTwoPeopleShare) {
    const auto owner = signUp("owner");
    const auto other = signUp("other");
    createServer(owner, boost::json::object{{"name", "Only mine"}});
    const auto profile = service_.call(verb::get, "/api/users/" + other.id + "/profile", owner.token);
    ASSERT_EQ(profile.status, 200U) << profile.body;
    EXPECT_TRUE(profile.json().at("mutualServers").as_array().empty());
    // The owner's own profile lists the server, which shows that the empty list above comes from
    // the other person not being a member.
    const auto own = service_.call(verb::get, "/api/users/" + owner.id + "/profile", owner.token);
    ASSERT_EQ(own.json().at("mutualServers").as_array().size(), 1U);
    EXPECT_EQ(own.json().at("mutualServers").as_array()[0].at("name").as_string(), "Only mine");
}

}  // namespace
}  // namespace parlune::service::testkit
