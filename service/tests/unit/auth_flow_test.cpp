/*
 * Drives the account routes over HTTP: registration, sign-in, refresh, the session list, handoff
 * codes, limits, bans and token checks. Tests that need a service start their own AccountsServer,
 * so clock changes and limits set in one do not carry over to another. login, signUp and refresh
 * send one request and return the bare result, which the test then checks for status, error code
 * and JSON fields. Time is moved with advanceClock() and not waited for. Two tests also open a
 * repository on the running service's database, to read what was stored or to set a ban.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "accounts_test_support.h"
#include "auth/access_verifier.h"
#include "auth/device_label.h"
#include "auth/jwt.h"
#include "http/json_util.h"
#include "users/sqlite_user_repository.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::AccountsServer;
using testkit::expectError;

// The first test finds the session made at registration by the label expected for this text,
// "Firefox on Linux".
const std::string kFirefoxOnLinux = "Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0";
// Also contains Chrome and Safari, yet the first test expects the desktop application's label for
// it, so those names must not win.
const std::string kDesktop =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
    "QtWebEngine/6.4.2 "
    "Chrome/102.0.5005.177 Safari/537.36";

// Throws when the key is missing or holds no string, which fails the test at the place that relied
// on it.
std::string text(const boost::json::object& object, std::string_view key) {
    return std::string(object.at(key).as_string());
}

// `identifier` may be a user name or an e-mail address. `from` picks the client address that
// failed attempts are counted against.
testkit::HttpResult login(const AccountsServer& server, const std::string& identifier,
                          const std::string& password, const testkit::Headers& headers = {},
                          const std::string& from = "127.0.0.1") {
    return server.call(verb::post, "/api/auth/login", {},
                       boost::json::object{{"identifier", identifier}, {"password", password}}, headers,
                       from);
}

// Unlike registerUser() it expects nothing of the answer, so refusals can be checked, and it lets
// the test choose the client address.
testkit::HttpResult signUp(const AccountsServer& server, const std::string& username,
                           const std::string& from = "127.0.0.1") {
    return server.call(verb::post, "/api/auth/register", {},
                       boost::json::object{{"username", username},
                                           {"email", username + "@example.com"},
                                           {"password", "correct horse"},
                                           {"acceptedLegalDocuments", testkit::currentAgreements()}},
                       {}, from);
}

// Sends no access token: the refresh token in the body is the only credential.
testkit::HttpResult refresh(const AccountsServer& server, const std::string& token) {
    return server.call(verb::post, "/api/auth/refresh", {}, boost::json::object{{"token", token}});
}

// Follows one account through three sessions, made by the registration, a sign-in by name and a
// sign-in by e-mail address, and ends them until only the second is left.
TEST(AuthFlowTest, SignUpSignInRefreshAndManageSessions) {
    AccountsServer server;
    const auto registered =
        server.call(verb::post, "/api/auth/register", {},
                    boost::json::object{{"username", "Alice"},
                                        {"displayName", "  Alice Liddell  "},
                                        {"email", " Alice@Example.COM "},
                                        {"password", "correct horse"},
                                        {"acceptedLegalDocuments", testkit::currentAgreements()}},
                    {{"User-Agent", kFirefoxOnLinux}});
    ASSERT_EQ(registered.status, 200U) << registered.body;
    const auto first = registered.json().as_object();
    const auto& user = first.at("user").as_object();
    // An exact count, so a field that is added to the user object or dropped from it does not go
    // unnoticed; such a change has to update the number.
    EXPECT_EQ(user.size(), 11U) << testkit::jsonText(user);
    EXPECT_EQ(text(user, "username"), "alice");
    EXPECT_EQ(text(user, "displayName"), "Alice Liddell");
    EXPECT_EQ(text(user, "email"), "alice@example.com");
    EXPECT_TRUE(user.at("avatarUrl").is_null());
    EXPECT_EQ(text(user, "status"), "offline");
    EXPECT_FALSE(user.at("isPlatformAdmin").as_bool());
    EXPECT_TRUE(user.at("allowDirectMessagesFromNonFriends").as_bool());

    // By name in any case, and by e-mail address.
    const auto byName = login(server, "ALICE", "correct horse", {{"User-Agent", kDesktop}});
    ASSERT_EQ(byName.status, 200U) << byName.body;
    const auto byEmail = login(server, "alice@example.com", "correct horse");
    ASSERT_EQ(byEmail.status, 200U) << byEmail.body;
    EXPECT_EQ(byEmail.json().at("user").at("id"), user.at("id"));

    // The desktop session refreshes into a new pair, a minute after signing in.
    const auto desktop = byName.json().as_object();
    // Without this step lastSeenAt and createdAt could fall into the same instant, and the
    // comparison further down needs the first to be later.
    server.advanceClock(std::chrono::seconds(60));
    const auto refreshed = refresh(server, text(desktop, "refreshToken"));
    ASSERT_EQ(refreshed.status, 200U) << refreshed.body;
    const auto current = refreshed.json().as_object();
    EXPECT_NE(text(current, "refreshToken"), text(desktop, "refreshToken"));
    EXPECT_EQ(current.at("user").at("id"), user.at("id"));

    // From here the test acts as the desktop session, with the tokens the refresh gave it.
    const std::string token = text(current, "accessToken");
    auto sessions = server.call(verb::get, "/api/auth/sessions", token, nullptr,
                                {{"X-Refresh-Token", text(current, "refreshToken")}});
    ASSERT_EQ(sessions.status, 200U) << sessions.body;
    auto list = sessions.json().as_array();
    // The registration and the two sign-ins. The refresh renewed the desktop session and did not
    // add a fourth.
    ASSERT_EQ(list.size(), 3U);
    std::string registerSessionId;
    int currentCount = 0;
    for (const auto& entry : list) {
        const auto& session = entry.as_object();
        EXPECT_EQ(text(session, "ipAddress"), "127.0.0.1");
        EXPECT_TRUE(session.at("lastSeenAt").is_string());
        if (session.at("isCurrent").as_bool()) {
            ++currentCount;
            EXPECT_EQ(text(session, "deviceLabel"), "Parlune desktop on macOS");
            EXPECT_EQ(text(session, "userAgent"), kDesktop);
            // Compares text, which gives the order in time as long as both values are written in
            // the same fixed-width form.
            EXPECT_GT(text(session, "lastSeenAt"), text(session, "createdAt"))
                << "the refresh counts as a use";
        }
        // Only the registration sent the Firefox user agent, so the label leads to exactly that
        // session.
        if (session.at("deviceLabel") == "Firefox on Linux") registerSessionId = text(session, "id");
    }
    EXPECT_EQ(currentCount, 1);
    // The deletes below append this id to a path; with an empty one they would address no session
    // at all.
    ASSERT_FALSE(registerSessionId.empty()) << sessions.body;

    // Another user's session is not ours to end.
    const auto bob = server.registerUser("bob");
    // Expects 404 and not 403, so the answer does not confirm to Bob that a session with this id
    // exists.
    expectError(
        server.call(verb::delete_, "/api/auth/sessions/" + registerSessionId, text(bob, "accessToken")), 404,
        "common.not_found");

    // Ending one session refuses its access token and its refresh token at once.
    EXPECT_EQ(server.call(verb::delete_, "/api/auth/sessions/" + registerSessionId, token).status, 204U);
    expectError(server.call(verb::get, "/api/users/me", text(first, "accessToken")), 401,
                "auth.authentication_required");
    expectError(refresh(server, text(first, "refreshToken")), 401, "auth.refresh_token_invalid");
    // The desktop session and the one from the e-mail sign-in are left.
    EXPECT_EQ(server.call(verb::get, "/api/auth/sessions", token).json().as_array().size(), 2U);

    // Signing out the others spares the calling device only.
    const auto others =
        server.call(verb::post, "/api/auth/sessions/revoke-others", token, boost::json::object{},
                    {{"X-Refresh-Token", text(current, "refreshToken")}});
    EXPECT_EQ(others.status, 204U) << others.body;
    expectError(
        server.call(verb::get, "/api/users/me", std::string(byEmail.json().at("accessToken").as_string())),
        401, "auth.authentication_required");
    EXPECT_EQ(server.call(verb::get, "/api/users/me", token).status, 200U);
    list = server.call(verb::get, "/api/auth/sessions", token).json().as_array();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_TRUE(list[0].at("isCurrent").as_bool()) << "the access token's session counts without the header";
    // Bob is still signed in, so revoke-others stayed within the caller's own account.
    EXPECT_EQ(server.call(verb::get, "/api/users/me", text(bob, "accessToken")).status, 200U);
}

// A refresh token is good for one use. The test uses the first one twice and then checks that the
// pair issued in between has stopped working as well.
TEST(AuthFlowTest, ReusedRefreshTokenEndsTheWholeSession) {
    AccountsServer server;
    const auto signedIn = server.registerUser("carol");
    const std::string original = text(signedIn, "refreshToken");
    const auto next = refresh(server, original);
    ASSERT_EQ(next.status, 200U) << next.body;

    // The first token comes back: someone else holds a copy, so the family ends for both holders.
    expectError(refresh(server, original), 401, "auth.refresh_token_invalid");
    // This token had not been used yet, so its refusal shows that the session ended and not just
    // that an old token was turned away.
    expectError(refresh(server, std::string(next.json().at("refreshToken").as_string())), 401,
                "auth.refresh_token_invalid");
    expectError(
        server.call(verb::get, "/api/users/me", std::string(next.json().at("accessToken").as_string())), 401,
        "auth.authentication_required");

    // Text that is no token and a missing token get the same answer as a reused one.
    expectError(refresh(server, "not-a-token"), 401, "auth.refresh_token_invalid");
    expectError(server.call(verb::post, "/api/auth/refresh", {}, boost::json::object{}), 401,
                "auth.refresh_token_invalid");
}

TEST(AuthFlowTest, HandoffCodeIsOneShotAndShortLived) {
    AccountsServer server;
    const auto web = server.registerUser("dave");
    const std::string token = text(web, "accessToken");
    // Creating a code needs a signed-in caller. Exchanging one does not, as the receiving device
    // has no token yet, which is why the helper below sends none.
    expectError(server.call(verb::post, "/api/auth/handoff", {}, boost::json::object{}), 401,
                "auth.authentication_required");

    const auto created = server.call(verb::post, "/api/auth/handoff", token, boost::json::object{});
    ASSERT_EQ(created.status, 200U) << created.body;
    const std::string code(created.json().at("code").as_string());
    EXPECT_TRUE(created.json().at("expiresAt").is_string());

    const auto exchange = [&](const boost::json::object& body) {
        return server.call(verb::post, "/api/auth/handoff/exchange", {}, body);
    };
    const auto desktop = exchange({{"code", code}});
    ASSERT_EQ(desktop.status, 200U) << desktop.body;
    EXPECT_EQ(desktop.json().at("user").at("username"), "dave");
    EXPECT_EQ(
        server.call(verb::get, "/api/users/me", std::string(desktop.json().at("accessToken").as_string()))
            .status,
        200U);
    // The same code again, which the first exchange used up.
    expectError(exchange({{"code", code}}), 400, "auth.handoff_code_invalid");
    // A missing or blank code is reported as required, an unknown one as invalid, so a client can
    // tell an empty field from a wrong entry.
    expectError(exchange({}), 400, "auth.handoff_code_required");
    expectError(exchange({{"code", "  "}}), 400, "auth.handoff_code_required");
    expectError(exchange({{"code", "made-up"}}), 400, "auth.handoff_code_invalid");

    const auto late = server.call(verb::post, "/api/auth/handoff", token, boost::json::object{});
    ASSERT_EQ(late.status, 200U);
    // Puts the code two minutes and one second into the past. This sets an upper bound for its
    // lifetime; how much earlier it may end is left open.
    server.advanceClock(std::chrono::seconds(121));
    expectError(exchange({{"code", late.json().at("code")}}), 400, "auth.handoff_code_invalid");
}

TEST(AuthFlowTest, RepeatedFailedSignInsAreRateLimited) {
    AccountsServer server;  // 3 failures per account and address, 5 per address
    server.registerUser("erin");
    for (int attempt = 0; attempt < 3; ++attempt)
        expectError(login(server, "erin", "wrong password"), 400, "auth.invalid_credentials");
    // Refused before the password is looked at, even the right one, with the time to wait.
    const auto limited = login(server, "Erin", "correct horse");
    // The failures were made as "erin" and this try as "Erin", so the count must not depend on the
    // case of the name.
    expectError(limited, 429, "common.rate_limited");
    const auto retryAfter = limited.json().at("metadata").at("retryAfterSeconds");
    ASSERT_TRUE(retryAfter.is_int64()) << limited.body;
    EXPECT_GT(retryAfter.as_int64(), 0);
    // The window of the default limit is ten minutes, and no wait can be longer than that: 10 × 60
    // = 600 seconds.
    EXPECT_LE(retryAfter.as_int64(), 600);
    // The e-mail address is an identifier of its own.
    EXPECT_EQ(login(server, "erin@example.com", "correct horse").status, 200U);

    // Other names still get through until the address has used up its own count.
    expectError(login(server, "nobody-here", "whatever pw"), 400, "auth.invalid_credentials");
    // The fifth failure from this address: three for erin and two for unknown names. The refused
    // try as "Erin" and the successful sign-in by e-mail neither added to the count nor cleared
    // it, so the next name is the first to be turned away, although it has no failures of its own.
    expectError(login(server, "someone-else", "whatever pw"), 400, "auth.invalid_credentials");
    expectError(login(server, "a-third-name", "whatever pw"), 429, "common.rate_limited");
}

TEST(AuthFlowTest, AStrangersWrongPasswordsDoNotLockTheOwnerOut) {
    AccountsServer::Options options;
    // Five failures for one account from one address, and eight from one address in total, so the
    // test can reach the first limit well before the second.
    options.perAccountAndAddress = {5, std::chrono::minutes(15)};
    options.perAddress = {8, std::chrono::minutes(15)};
    AccountsServer server(options);
    server.registerUser("ivan");
    // A second loopback address makes these requests come from another client without a second
    // machine.
    const std::string stranger = "127.0.0.2";
    for (int attempt = 0; attempt < 5; ++attempt)
        expectError(login(server, "ivan", "guess number " + std::to_string(attempt), {}, stranger), 400,
                    "auth.invalid_credentials");
    // The stranger waits, even with the right password; the owner signs in from their own address.
    expectError(login(server, "ivan", "correct horse", {}, stranger), 429, "common.rate_limited");
    // The same name and password that were just refused. Failures are counted for account and
    // address together, so the stranger's five do not weigh on the owner.
    EXPECT_EQ(login(server, "ivan", "correct horse").status, 200U);

    // Trying other accounts from the stranger's address ends at the address's own limit.
    for (const char* name : {"judy", "kim", "lee"})
        expectError(login(server, name, "whatever pw", {}, stranger), 400, "auth.invalid_credentials");
    // Five failures for ivan and three for the names above make the eight the address is allowed;
    // the refused try with the right password did not count. "mia" is therefore stopped at its
    // first attempt.
    expectError(login(server, "mia", "whatever pw", {}, stranger), 429, "common.rate_limited");
    EXPECT_EQ(login(server, "ivan", "correct horse").status, 200U);
}

TEST(AuthFlowTest, RegistrationsAreLimitedPerAddress) {
    AccountsServer::Options options;
    // Replaces the default of 0, which lets the other tests sign up as many accounts as they need.
    options.registrationsPerAddress = {5, std::chrono::hours(1)};
    AccountsServer server(options);
    // settler0 to settler4 use up the five registrations of the hour.
    for (int i = 0; i < 5; ++i) server.registerUser("settler" + std::to_string(i));

    const auto sixth = signUp(server, "settler5");
    expectError(sixth, 429, "common.rate_limited");
    const auto wait = sixth.json().at("metadata").at("retryAfterSeconds").as_int64();
    // The full window is 3600 seconds. The lower bound gives the registrations before this one
    // almost 100 seconds to run, so a slow machine does not fail the test.
    EXPECT_GT(wait, 3500);
    EXPECT_LE(wait, 3600);
    // The Retry-After header and the metadata in the body have to name the same number of seconds.
    EXPECT_EQ(sixth.header("retry-after"), std::to_string(wait));
    // A taken name from the same address is refused as well: it would tell which names exist.
    expectError(signUp(server, "settler0"), 429, "common.rate_limited");

    // Succeeds because the other address has its own count, and because the refused attempt above
    // did not take the name.
    EXPECT_EQ(signUp(server, "settler5", "127.0.0.2").status, 200U);
}

TEST(AuthFlowTest, RegistrationChecksEachField) {
    AccountsServer server;
    // Owns the name and the e-mail address that the two "taken" cases run into with different
    // capitals.
    server.registerUser("frank");
    // Each case changes one field of a registration that is otherwise valid, so the expected code
    // can be traced to that field. A null value means that the field is left out of the request,
    // not that null is sent.
    const struct {
        const char* name;
        boost::json::object changes;
        unsigned status;
        const char* code;
    } cases[] = {
        {"short name", {{"username", "ab"}}, 400, "auth.username_invalid"},
        {"long name", {{"username", std::string(33, 'a')}}, 400, "auth.username_invalid"},
        {"double separator", {{"username", "a..b"}}, 400, "auth.username_invalid"},
        {"leading separator", {{"username", "_ab"}}, 400, "auth.username_invalid"},
        {"space", {{"username", "bad name"}}, 400, "auth.username_invalid"},
        {"non-ASCII", {{"username", "çağla"}}, 400, "auth.username_invalid"},
        {"name missing", {{"username", nullptr}}, 400, "auth.username_invalid"},
        {"no at sign", {{"email", "grace.example.com"}}, 400, "auth.email_invalid"},
        {"no domain dot", {{"email", "grace@localhost"}}, 400, "auth.email_invalid"},
        {"seven characters", {{"password", "1234567"}}, 400, "auth.credential_required"},
        {"password missing", {{"password", nullptr}}, 400, "auth.credential_required"},
        {"display name too long", {{"displayName", std::string(65, 'x')}}, 400, "common.validation_failed"},
        {"name taken in another case", {{"username", "FRANK"}}, 409, "auth.username_taken"},
        {"address taken in another case", {{"email", "Frank@Example.com"}}, 409, "auth.email_taken"},
        {"name of a number", {{"username", 42}}, 400, "common.validation_failed"},
    };
    for (const auto& c : cases) {
        // All cases fail at the same line below; the trace adds which one it was.
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a change does not leak into the next.
        boost::json::object body{{"username", "grace"},
                                 {"email", "grace@example.com"},
                                 {"password", "correct horse"},
                                 {"acceptedLegalDocuments", testkit::currentAgreements()}};
        for (const auto& [key, value] : c.changes) {
            if (value.is_null()) {
                body.erase(key);
            } else {
                body[key] = value;
            }
        }
        expectError(server.call(verb::post, "/api/auth/register", {}, body), c.status, c.code);
    }
    // None of the refusals left anything behind.
    const auto grace = server.registerUser("grace");
    EXPECT_EQ(grace.at("user").at("displayName"), "grace")
        << "the user name stands in for a missing display name";
    // The counterpart to the refused "a..b" and "_ab": single separators between letters and
    // digits are accepted, and all three kinds may occur in one name.
    server.registerUser("a.b-c_9");
}

TEST(AuthFlowTest, RegistrationNeedsEveryRequiredAgreementAtItsCurrentVersion) {
    AccountsServer server;
    const auto attempt = [&](boost::json::value accepted) {
        boost::json::object body{
            {"username", "heidi"}, {"email", "heidi@example.com"}, {"password", "correct horse"}};
        // null stands for a request without the field, which is a different case from a list that
        // lacks documents.
        if (!accepted.is_null()) body["acceptedLegalDocuments"] = std::move(accepted);
        return server.call(verb::post, "/api/auth/register", {}, body);
    };
    const auto missingOf = [](const testkit::HttpResult& answer) {
        return testkit::jsonText(answer.json().at("metadata").at("missing"));
    };

    auto answer = attempt(nullptr);
    expectError(answer, 400, "auth.legal_documents_required");
    // Compares the serialised text, so the order counts as well: terms first, then privacy.
    EXPECT_EQ(missingOf(answer), R"(["terms-of-service","privacy-policy"])");

    answer = attempt(boost::json::array{
        boost::json::object{{"slug", legal::kTermsSlug}, {"version", legal::kTermsVersion}},
        boost::json::object{{"slug", legal::kPrivacySlug}, {"version", "2020-01-01"}}});
    expectError(answer, 400, "auth.legal_documents_required");
    EXPECT_EQ(missingOf(answer), R"(["privacy-policy"])") << "an outdated version counts as not accepted";

    // A bare slug instead of an object with slug and version is a malformed request, so the code
    // differs from that of a missing agreement.
    expectError(attempt(boost::json::array{"terms-of-service"}), 400, "common.validation_failed");

    auto accepted = testkit::currentAgreements();
    // The guidelines are not required, as they were not among the missing documents above, but
    // accepting them at their current version is still recorded. The made-up document after them
    // must neither fail the registration nor be stored.
    accepted.emplace_back(
        boost::json::object{{"slug", legal::kGuidelinesSlug}, {"version", legal::kGuidelinesVersion}});
    accepted.emplace_back(boost::json::object{{"slug", "made-up"}, {"version", "1"}});
    answer = attempt(accepted);
    ASSERT_EQ(answer.status, 200U) << answer.body;

    // Reads through a repository of its own on the service's database, so the check covers what
    // was stored and not just what was answered.
    users::SqliteUserRepository repository(server.server().app().context().database);
    const auto id = http::idFromString(answer.json().at("user").at("id").as_string());
    const auto stored = repository.legalAcceptances(*id);
    ASSERT_TRUE(stored);
    // The comparison includes the order, which is not the order of the request: that was terms,
    // privacy, guidelines.
    const std::vector<users::LegalAcceptance> expected{
        {std::string(legal::kGuidelinesSlug), std::string(legal::kGuidelinesVersion)},
        {std::string(legal::kPrivacySlug), std::string(legal::kPrivacyVersion)},
        {std::string(legal::kTermsSlug), std::string(legal::kTermsVersion)}};
    EXPECT_EQ(*stored, expected) << "known documents at their current version are recorded, nothing else";
}

TEST(AuthFlowTest, ProtectedRoutesRefuseMissingAndBadTokens) {
    AccountsServer server;
    const auto signedIn = server.registerUser("ivan");
    const std::string userId(signedIn.at("user").at("id").as_string());

    // Differs from the service's own key, which is all the forged token needs to be wrong.
    const std::string otherSecret(40, 'k');
    const auto forger = auth::AccessTokenIssuer::create(
        std::span(reinterpret_cast<const unsigned char*>(otherSecret.data()), otherSecret.size()));
    ASSERT_TRUE(forger);
    // Well formed and issued for a user who exists, so a refusal has to come from the check of the
    // signature.
    const std::string forged = forger->issue(userId, "1").token;

    const struct {
        verb method;
        std::string path;
    } routes[] = {
        {verb::get, "/api/users/me"},
        {verb::patch, "/api/users/me"},
        {verb::get, "/api/auth/sessions"},
        {verb::post, "/api/auth/sessions/revoke-others"},
        {verb::post, "/api/auth/handoff"},
        {verb::get, "/api/users/" + userId + "/profile"},
        {verb::put, "/api/users/" + userId + "/note"},
    };
    for (const auto& route : routes) {
        // Seven routes with three tokens each make 21 requests. For the empty one call() sends no
        // Authorization header at all, which covers the missing token.
        for (const std::string& token : {std::string(), std::string("garbage"), forged}) {
            // Ten characters are enough to tell the three tokens apart in a failure message;
            // substr accepts position 0 for the empty one too.
            SCOPED_TRACE(route.path + " with \"" + token.substr(0, 10) + "\"");
            expectError(server.call(route.method, route.path, token, boost::json::object{}), 401,
                        "auth.authentication_required");
        }
    }

    const std::string valid(signedIn.at("accessToken").as_string());
    // The genuine token passes on a route that refused the other three, so those refusals were
    // about the token.
    EXPECT_EQ(server.call(verb::get, "/api/users/me", valid).status, 200U);
    // Expects an access token to be dead after sixteen minutes; like the handoff test, this bounds
    // the lifetime from above only.
    server.advanceClock(std::chrono::minutes(16));
    expectError(server.call(verb::get, "/api/users/me", valid), 401, "auth.authentication_required");
}

TEST(AuthFlowTest, PlatformBanClosesEveryWayIn) {
    AccountsServer server;
    const auto signedIn = server.registerUser("judy");
    const auto id = http::idFromString(signedIn.at("user").at("id").as_string());
    users::SqliteUserRepository repository(server.server().app().context().database);
    // Written straight into the database while the service runs and after judy received her
    // tokens, so the checks below cover credentials that were handed out before the ban.
    ASSERT_TRUE(repository.setPlatformBan(*id, "2026-12-01T00:00:00.000Z"));

    const auto checkBanned = [](const testkit::HttpResult& answer) {
        expectError(answer, 403, "auth.platform_banned");
        // The wording may change as long as it tells the user that the ban is platform-wide.
        EXPECT_NE(answer.body.find("platform-wide"), std::string::npos) << answer.body;
    };
    // Three ways in are tried: the access token, the refresh token and a new sign-in with the
    // right password.
    checkBanned(server.call(verb::get, "/api/users/me", std::string(signedIn.at("accessToken").as_string())));
    checkBanned(refresh(server, std::string(signedIn.at("refreshToken").as_string())));
    checkBanned(login(server, "judy", "correct horse"));
    // The ban is told only to someone who knows the password.
    expectError(login(server, "judy", "wrong password"), 400, "auth.invalid_credentials");
}

TEST(AuthFlowTest, TheHubCanVerifyAccessTokens) {
    AccountsServer server;
    const auto signedIn = server.registerUser("kate");
    // Found in the service registry, the way another domain gets it, so the token is checked
    // without any HTTP route.
    const auto verifier = server.server().app().context().services.find<auth::AccessVerifier>();
    ASSERT_TRUE(verifier);
    const auto access = verifier->verify(text(signedIn, "accessToken"));
    // Stops here when the verification failed, because the lines below read the result through
    // access->.
    ASSERT_TRUE(access) << access.error().message;
    EXPECT_EQ(access->userId, text(signedIn.at("user").as_object(), "id"));
    EXPECT_FALSE(access->sessionId.empty());
    EXPECT_EQ(verifier->verify("nonsense").error().status, boost::beast::http::status::unauthorized);
}

TEST(AuthFlowTest, SqlMetacharactersAreStoredVerbatim) {
    AccountsServer server;
    // Holds a single quote, a statement end, a comment mark, the LIKE wildcards, a backslash and a
    // double quote: characters that would change a statement or a pattern if the text were pasted
    // into it.
    const std::string hostile = "Robert'); DROP TABLE users;-- %_\\\"";
    const auto answer =
        server.call(verb::post, "/api/auth/register", {},
                    boost::json::object{{"username", "robert"},
                                        {"displayName", hostile},
                                        {"email", "robert@example.com"},
                                        {"password", "' OR '1'='1"},
                                        {"acceptedLegalDocuments", testkit::currentAgreements()}});
    ASSERT_EQ(answer.status, 200U) << answer.body;
    const std::string token(answer.json().at("accessToken").as_string());
    EXPECT_EQ(text(server.call(verb::get, "/api/users/me", token).json().as_object(), "displayName"),
              hostile);

    // Pasted into a condition, this identifier would match every row. Bound as a value it is just
    // a name that nobody has.
    expectError(login(server, "' OR '1'='1", "' OR '1'='1"), 400, "auth.invalid_credentials");
    expectError(login(server, "robert' --", "anything at all"), 400, "auth.invalid_credentials");
    // The same text is robert's real password, so together with his name it has to work like any
    // other.
    EXPECT_EQ(login(server, "robert", "' OR '1'='1").status, 200U);

    const std::string userId(answer.json().at("user").at("id").as_string());
    const auto note = server.call(verb::put, "/api/users/" + userId + "/note", token,
                                  boost::json::object{{"content", hostile}});
    ASSERT_EQ(note.status, 200U) << note.body;
    // Read back with a second request, so the comparison covers the stored note and not an echo of
    // the one just sent.
    EXPECT_EQ(
        text(server.call(verb::get, "/api/users/" + userId + "/note", token).json().as_object(), "content"),
        hostile);
    // Another registration can succeed only while the users table is still there.
    server.registerUser("after-robert");
}

TEST(AuthFlowTest, DeviceLabelsNameApplicationAndSystem) {
    // These texts name more than one candidate. The Edge one also contains Chrome and Safari, the
    // Android one also Linux, and the iPhone one also Mac OS X, so the more specific name has to
    // win. A client such as curl, with neither a known application nor a system, gets no label.
    const struct {
        const char* userAgent;
        std::optional<std::string> label;
    } cases[] = {
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 "
         "Safari/537.36 Edg/120.0",
         "Edge on Windows"},
        {"Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile "
         "Safari/537.36",
         "Chrome on Android"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/17.0 Mobile/15E148 Safari/604.1",
         "Safari on iOS"},
        {"curl/8.5.0", std::nullopt},
    };
    // nullopt equals only a missing label, so an empty text would not pass for the curl case.
    for (const auto& c : cases)
        EXPECT_EQ(auth::deviceLabelFromUserAgent(c.userAgent), c.label) << c.userAgent;
}

}  // namespace
