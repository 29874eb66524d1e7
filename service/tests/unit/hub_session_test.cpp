// Hub connections live no longer than the sign-in they were opened with: the real auth domain and hub,
// spoken to as a client would.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <chrono>
#include <string>

#include "accounts_test_support.h"
#include "auth/auth_routes.h"
#include "http/json_util.h"
#include "hub/hub_domain.h"
#include "hub_test_client.h"
#include "test_server.h"

namespace {

using namespace parlune::service;
using namespace std::chrono_literals;
namespace json = boost::json;
using boost::beast::http::verb;
using testkit::HubTestClient;
using testkit::TestServer;

// One sign-in, seen from the client. Two devices of the same account have the same user id but
// different tokens, since each sign-in starts its own session.
struct Device {
    std::string userId;
    std::string accessToken;
    std::string refreshToken;
};

json::value parsed(std::string_view text) {
    return json::parse(text);
}

// What a signed-out device's connection receives before it closes: the event that signs the client out,
// and a close that does not let it reconnect.
std::vector<json::value> signedOut(std::string_view reason) {
    return {parsed(R"({"type":1,"target":"PlatformAccessRevoked","arguments":[]})"),
            json::object{{"type", 7}, {"error", reason}}};
}

// Any event sent to this connection earlier would be read first and make the result false, so this
// means both "still open" and "received nothing".
bool answersPing(HubTestClient& client) {
    client.invoke("Ping", std::nullopt, "p");
    return client.nextRecord() == parsed(R"({"type":3,"invocationId":"p"})");
}

// Runs the auth domain and the hub together, so tests change a sign-in through the HTTP routes or
// the database and then watch what happens to the open connections. Each device gets a token pair
// from signUp or signIn, and open() connects with its access token.
class HubSessionTest : public ::testing::Test {
  protected:
    explicit HubSessionTest(std::chrono::seconds tokenLifetime = 15min)
        : server_(config(tokenLifetime), domains()) {}

    Device signUp(const std::string& username) {
        const auto answer = call(verb::post, "/api/auth/register",
                                 json::object{{"username", username},
                                              {"email", username + "@example.com"},
                                              {"password", "correct horse"},
                                              {"acceptedLegalDocuments", testkit::currentAgreements()}});
        return deviceFrom(answer);
    }

    // Another device of the same account, with a session of its own.
    Device signIn(const std::string& username) {
        return deviceFrom(call(verb::post, "/api/auth/login",
                               json::object{{"identifier", username}, {"password", "correct horse"}}));
    }

    // The id of the device's session, as the session list names it.
    std::string sessionOf(const Device& device) {
        // The refresh token goes along in a header so that the list can mark the caller's own
        // session as current; the loop below looks for that mark.
        const auto answer = call(verb::get, "/api/auth/sessions", nullptr, device.accessToken,
                                 {{"X-Refresh-Token", device.refreshToken}});
        const auto sessions = answer.json();
        for (const auto& session : sessions.as_array()) {
            if (session.at("isCurrent").as_bool()) return std::string(session.at("id").as_string());
        }
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded here and an empty id is returned.
        ADD_FAILURE() << "no current session in " << answer.body;
        return {};
    }

    testkit::HttpResult call(verb method, const std::string& target, const json::value& body,
                             const std::string& accessToken = {}, testkit::Headers headers = {}) {
        // An empty token means no Authorization header, as registering, signing in and refreshing
        // need.
        if (!accessToken.empty()) headers.emplace_back("Authorization", "Bearer " + accessToken);
        // A null body is sent as an empty string; serialising it would put the text "null" in the
        // request.
        return server_.request(method, target, body.is_null() ? std::string() : testkit::jsonText(body),
                               headers);
    }

    std::unique_ptr<HubTestClient> open(const Device& device) {
        return HubTestClient::open(server_, device.accessToken);
    }

  private:
    config::Config config(std::chrono::seconds tokenLifetime) {
        auto config = TestServer::defaultConfig(folder_.path() / "data");
        config.accessTokenLifetime = tokenLifetime;
        return config;
    }

    static std::vector<app::DomainSetup> domains() {
        auth::AuthOptions authOptions;
        // Uses the cheapest hashing the service offers, because every sign-up and sign-in in these
        // tests hashes a password.
        authOptions.passwordCost = auth::PasswordHashCost::minimal();
        hub::HubOptions hubOptions;
        // Open connections have their sign-in checked again at this interval, so a change that
        // nobody announces to the hub is noticed within a test.
        hubOptions.accessRecheckInterval = 200ms;
        // The auth domain comes first because it provides the verifier that the hub checks tokens
        // with.
        return {auth::domainWith(authOptions), hub::domainWithOptions(hubOptions)};
    }

    static Device deviceFrom(const testkit::HttpResult& answer) {
        EXPECT_EQ(answer.status, 200U) << answer.body;
        // Stops before reading fields that an error answer does not have; the caller gets a device
        // with empty strings and the failure is already recorded.
        if (answer.status != 200U) return {};
        const auto body = answer.json();
        return {std::string(body.at("user").at("id").as_string()),
                std::string(body.at("accessToken").as_string()),
                std::string(body.at("refreshToken").as_string())};
    }

  protected:
    testkit::TempDir folder_;
    // Its configuration points into folder_, so the folder must be declared first. It is then also
    // removed last, after the server has let go of its data.
    TestServer server_;
};

TEST_F(HubSessionTest, RevokingADeviceClosesItsConnectionsAndNoOthers) {
    const Device desk = signUp("alice");
    const Device laptop = signIn("alice");
    auto deskHub = open(desk);
    auto laptopHub = open(laptop);
    auto laptopTab = open(laptop);
    ASSERT_TRUE(deskHub && laptopHub && laptopTab);

    // The desk signs the laptop out: the session id is the laptop's, but the token that authorises
    // the call is the desk's.
    const auto revoked =
        call(verb::delete_, "/api/auth/sessions/" + sessionOf(laptop), nullptr, desk.accessToken);
    ASSERT_EQ(revoked.status, 204U) << revoked.body;
    // Both connections were opened with the same laptop session, so both receive the event and the
    // close.
    for (auto* client : {laptopHub.get(), laptopTab.get()}) {
        EXPECT_EQ(client->recordsUntilClosed(), signedOut("This device has been signed out."));
        EXPECT_EQ(client->closeError(), boost::beast::websocket::error::closed);
    }
    EXPECT_TRUE(answersPing(*deskHub));
    // The signed-out token cannot open a new connection either.
    EXPECT_EQ(call(verb::post, "/hubs/chat/negotiate?negotiateVersion=1", nullptr, laptop.accessToken).status,
              401U);
}

TEST_F(HubSessionTest, SigningOutOtherDevicesKeepsOnlyTheCallersConnections) {
    const Device desk = signUp("bob");
    const Device laptop = signIn("bob");
    const Device phone = signIn("bob");
    const Device stranger = signUp("carol");
    auto deskHub = open(desk);
    auto laptopHub = open(laptop);
    auto phoneHub = open(phone);
    auto strangerHub = open(stranger);
    ASSERT_TRUE(deskHub && laptopHub && phoneHub && strangerHub);

    // The refresh token header tells the service which session is the caller's own and has to be
    // kept.
    const auto revoked = call(verb::post, "/api/auth/sessions/revoke-others", json::object(),
                              desk.accessToken, {{"X-Refresh-Token", desk.refreshToken}});
    ASSERT_EQ(revoked.status, 204U) << revoked.body;
    for (auto* client : {laptopHub.get(), phoneHub.get()}) {
        EXPECT_EQ(client->recordsUntilClosed(), signedOut("This device has been signed out."));
    }
    EXPECT_TRUE(answersPing(*deskHub));
    // Carol has a different account, so bob's revocation must not touch her connection.
    EXPECT_TRUE(answersPing(*strangerHub));
}

// No route bans an account; an operator writes the flag, and the open connections find out by
// themselves.
TEST_F(HubSessionTest, ABannedAccountLosesEveryConnection) {
    const Device desk = signUp("dave");
    const Device laptop = signIn("dave");
    const Device bystander = signUp("erin");
    auto deskHub = open(desk);
    auto laptopHub = open(laptop);
    auto bystanderHub = open(bystander);
    ASSERT_TRUE(deskHub && laptopHub && bystanderHub);

    // Writes straight to the database, so no route runs that could tell the hub. Only the repeated
    // check, every 200 ms in this fixture, can find the ban.
    testkit::runSql(server_, "UPDATE users SET platform_banned_at = ?2 WHERE id = ?1",
                    *http::idFromString(desk.userId), std::string("2026-12-01T00:00:00.000Z"));
    for (auto* client : {deskHub.get(), laptopHub.get()}) {
        EXPECT_EQ(client->recordsUntilClosed(), signedOut("This account is restricted platform-wide."));
    }
    // Its checks ran as often, and a live sign-in passed them.
    EXPECT_TRUE(answersPing(*bystanderHub));
}

class HubShortTokenTest : public HubSessionTest {
  protected:
    // Three seconds leave time to sign up and connect while the token is still valid, yet let a
    // test wait for it to expire.
    HubShortTokenTest() : HubSessionTest(3s) {}
};

TEST_F(HubShortTokenTest, AConnectionClosesWhenItsTokenExpiresAndTheClientMayComeBack) {
    const Device device = signUp("frank");
    auto client = open(device);
    ASSERT_TRUE(client);

    // The clock starts after the token was issued, so less than three seconds of its life remain.
    // The limit of four below leaves at least a second for the close to arrive.
    const auto opened = std::chrono::steady_clock::now();
    // There is no PlatformAccessRevoked event here, unlike in signedOut: the token ran out but the
    // session did not, so the client keeps its sign-in and may reconnect.
    EXPECT_EQ(client->recordsUntilClosed(),
              std::vector<json::value>{
                  parsed(R"({"type":7,"error":"The access token has expired.","allowReconnect":true})")});
    EXPECT_LE(std::chrono::steady_clock::now() - opened, 4s);

    // As the client does when it reconnects: a refreshed token opens a new connection.
    const auto refreshed =
        call(verb::post, "/api/auth/refresh", json::object{{"token", device.refreshToken}});
    ASSERT_EQ(refreshed.status, 200U) << refreshed.body;
    auto again = HubTestClient::open(server_, std::string(refreshed.json().at("accessToken").as_string()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(answersPing(*again));
}

}  // namespace
