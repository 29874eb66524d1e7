// Bad input against the service assembled from every real domain: each kind answers a clear error and
// changes nothing, and text that is accepted is kept exactly as sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "full_service_test_support.h"
#include "storage/object_store.h"
#include "storage/upload_route.h"
#include "storage_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
using namespace std::string_literals;

// Quotes, comment and statement separators, LIKE wildcards and escapes. Each is at most 32 characters
// (the shortest text limit) and has no surrounding blanks, so an accepted one must come back unchanged.
const std::vector<std::string> kSqlTexts = {
    "'",
    "\"",
    "''; --",
    "'; DROP TABLE users; --",
    "Robert'); DROP TABLE servers;--",
    "1' OR '1'='1",
    "\" OR \"\"=\"",
    "%",
    "_",
    "%_%",
    "\\",
    "\\'; --",
    "\\0 \\n \\x00",
    "*/ SELECT 1; /*",
    "[a] `b` $1 ?1 :name @p",
};

// The text as one percent-encoded path segment.
std::string pathSegment(std::string_view text) {
    // Upper-case digits, indexed by a value from 0 to 15.
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char above 0x7F may be negative, which std::isalnum does not accept and which
        // would shift to an index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        // These characters stand for themselves in a URL. All others are encoded, including '/',
        // '?' and '%', which would otherwise split the path, start a query or be read as an
        // escape.
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High half first: a quote, 0x27, gives 2 and then 7, so it is written as %27.
            out += kHex[byte >> 4U];
            out += kHex[byte & 0xFU];
        }
    }
    return out;
}

std::string member(const HttpResult& answer, std::string_view name) {
    // The parsed body is kept in a local because the pointer taken from it below points into it.
    const auto body = answer.json();
    const auto* value = body.as_object().if_contains(name);
    return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string("<none>");
}

// The name of the refused field from an error answer, or empty text if the error names none. It
// throws when the answer has no metadata, so use it on error answers only, after expectError.
std::string errorField(const HttpResult& answer) {
    const auto body = answer.json();
    const auto* field = body.at("metadata").as_object().if_contains("field");
    return field != nullptr && field->is_string() ? std::string(field->as_string()) : std::string();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers have to check for that.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BadInput : public ::testing::Test {
  protected:
    // Runs after the member initialisers, so both accounts exist by now. It uses EXPECT because
    // the ASSERT macros return from the function, which a constructor does not allow.
    BadInput() {
        const auto created = service_.callJson(verb::post, "/api/servers", alice_.accessToken,
                                               boost::json::object{{"name", "Base"}});
        EXPECT_EQ(created.status, 201U) << created.body;
        serverId_ = member(created, "id");
        // Gives every test a stored note, so a refused write that went through anyway would
        // replace something visible.
        const auto noted = service_.callJson(verb::put, notePath(), alice_.accessToken,
                                             boost::json::object{{"content", "first note"}});
        EXPECT_EQ(noted.status, 200U) << noted.body;
    }

    // Bob's id is in the path, and the tests call it with Alice's token: this is the note she
    // keeps about him.
    [[nodiscard]] std::string notePath() const { return "/api/users/" + bob_.id + "/note"; }

    // Every route that reads a JSON body, and whether it needs a signed-in caller.
    struct JsonRoute {
        verb method;
        std::string target;
        bool signedIn;
    };
    // Built on each call and not kept as a constant, because the note route contains an id that is
    // known only after sign-up.
    [[nodiscard]] std::vector<JsonRoute> jsonRoutes() const {
        return {
            {verb::post, "/api/auth/register", false},
            {verb::post, "/api/auth/login", false},
            {verb::post, "/api/auth/handoff/exchange", false},
            {verb::post, "/api/auth/refresh", false},
            {verb::patch, "/api/users/me", true},
            {verb::post, "/api/users/me/avatar/upload-session", true},
            {verb::post, "/api/users/me/avatar/complete", true},
            {verb::put, notePath(), true},
            {verb::post, "/api/servers", true},
            {verb::post, "/api/notifications/read", true},
        };
    }

    // Posts the body as raw text, so it can carry what a JSON serialiser would not produce. Routes
    // that need no sign-in get an empty token.
    HttpResult send(const JsonRoute& route, const std::string& body) const {
        return service_.call(route.method, route.target, route.signedIn ? alice_.accessToken : "", body);
    }

    // Must stay first: the two accounts below sign up through it while the fixture is being built.
    // Each test gets its own service, so nothing carries over from one test to the next.
    FullService service_;
    FullService::Account alice_ = service_.signUp("alice");
    FullService::Account bob_ = service_.signUp("bob");
    std::string serverId_;
};

TEST_F(BadInput, MalformedJsonIsRefusedOnEveryJsonRouteAndWritesNothing) {
    // Taken after the fixture's own writes, so any difference at the end comes from the requests
    // of this test.
    const auto before = service_.snapshot();
    std::string deepObject;
    // Opens 1000 nested objects. The table closes them all again around a 1, so the text is
    // well-formed and only its depth can be the reason for refusing it.
    for (int i = 0; i < 1000; ++i) deepObject += R"({"a":)";
    // Not all of these are syntax errors: a list, a text, a number and null are valid JSON, but
    // these routes take an object and answer the same code for them.
    const struct {
        const char* label;
        std::string body;
    } bodies[] = {
        {"empty", ""},
        {"blank", " \r\n\t"},
        {"truncated", R"({"name": "Ni)"},
        {"unclosed object", R"({"name": "Night Owls")"},
        {"trailing text", R"({"name": "x"} {"name": "y"})"},
        {"single quotes", R"({'name': 'x'})"},
        {"comment", R"({/* hi */ "name": "x"})"},
        {"list at the top", R"([{"name": "x"}])"},
        {"text at the top", R"("name")"},
        {"number at the top", "42"},
        {"null at the top", "null"},
        {"invalid UTF-8", "{\"name\": \"\xC3\x28\"}"},
        {"overlong UTF-8", "{\"name\": \"\xC0\xAF\"}"},
        {"UTF-8 in a member name", "{\"\xFF\": 1}"},
        {"lone leading surrogate", R"({"name": "\ud800"})"},
        {"lone trailing surrogate", R"({"name": "\udc00 x"})"},
        {"deeply nested list", std::string(100000, '[')},
        {"deeply nested object", deepObject + "1" + std::string(1000, '}')},
    };
    // Every body goes to every route, 10 times 18 requests, so a route that parses its body in its
    // own way shows up.
    for (const auto& route : jsonRoutes()) {
        for (const auto& c : bodies) {
            // Names the case by its label and not by its body, which can be 100,000 characters
            // long.
            SCOPED_TRACE(route.target + ": " + c.label);
            expectError(send(route, c.body), 400, "common.invalid_json");
        }
    }
    // One comparison for all the requests together. If it fails, the traces above no longer tell
    // which request wrote.
    EXPECT_EQ(service_.snapshot(), before);
}

TEST_F(BadInput, MembersOfTheWrongTypeAreRefusedNamingTheField) {
    const auto before = service_.snapshot();
    const std::string registerPath = "/api/auth/register";
    const std::string upload = "/api/users/me/avatar/upload-session";
    // Several bodies leave out other members their route needs, such as the password next to a
    // wrong username, so the wrong type has to be reported ahead of what is absent. The sizes
    // cover a text, a fraction, a boolean, 2^64 - 1, which does not fit a signed 64-bit number,
    // and 1e30, which fits no 64-bit integer.
    const struct {
        verb method;
        std::string target;
        bool signedIn;
        std::string body;
        const char* field;
    } cases[] = {
        {verb::post, registerPath, false, R"({"username": 7})", "username"},
        {verb::post, registerPath, false, R"({"username": "carol", "email": true})", "email"},
        {verb::post, registerPath, false, R"({"password": ["correct horse"]})", "password"},
        {verb::post, registerPath, false, R"({"displayName": {"text": "Carol"}})", "displayName"},
        {verb::post, registerPath, false, R"({"acceptedLegalDocuments": {"slug": "terms"}})",
         "acceptedLegalDocuments"},
        {verb::post, registerPath, false, R"({"acceptedLegalDocuments": ["terms"]})",
         "acceptedLegalDocuments"},
        {verb::post, registerPath, false, R"({"acceptedLegalDocuments": [{"slug": 1, "version": "1"}]})",
         "slug"},
        {verb::post, "/api/auth/login", false, R"({"identifier": 42, "password": "x"})", "identifier"},
        {verb::post, "/api/auth/login", false, R"({"identifier": "alice", "password": true})", "password"},
        {verb::post, "/api/auth/handoff/exchange", false, R"({"code": 12345})", "code"},
        {verb::post, "/api/auth/refresh", false, R"({"token": ["abc"]})", "token"},
        {verb::patch, "/api/users/me", true, R"({"displayName": 7})", "displayName"},
        {verb::patch, "/api/users/me", true, R"({"aboutMe": ["hi"]})", "aboutMe"},
        {verb::patch, "/api/users/me", true, R"({"pronouns": {"a": 1}})", "pronouns"},
        {verb::patch, "/api/users/me", true, R"({"clearAboutMe": "true"})", "clearAboutMe"},
        {verb::patch, "/api/users/me", true, R"({"allowDirectMessagesFromNonFriends": 1})",
         "allowDirectMessagesFromNonFriends"},
        {verb::post, upload, true, R"({"fileName": 5, "contentType": "image/png", "size": 10})", "fileName"},
        {verb::post, upload, true, R"({"fileName": "a.png", "contentType": ["image/png"], "size": 10})",
         "contentType"},
        {verb::post, upload, true, R"({"fileName": "a.png", "contentType": "image/png", "size": "10"})",
         "size"},
        {verb::post, upload, true, R"({"fileName": "a.png", "contentType": "image/png", "size": 1.5})",
         "size"},
        {verb::post, upload, true, R"({"fileName": "a.png", "contentType": "image/png", "size": true})",
         "size"},
        {verb::post, upload, true,
         R"({"fileName": "a.png", "contentType": "image/png", "size": 18446744073709551615})", "size"},
        {verb::post, upload, true, R"({"fileName": "a.png", "contentType": "image/png", "size": 1e30})",
         "size"},
        {verb::post, "/api/users/me/avatar/complete", true, R"({"objectKey": 5})", "objectKey"},
        {verb::put, notePath(), true, R"({"content": 5})", "content"},
        {verb::put, notePath(), true, R"({"content": ["a note"]})", "content"},
        {verb::post, "/api/servers", true, R"({"name": 5})", "name"},
        {verb::post, "/api/servers", true, R"({"name": ["Night Owls"]})", "name"},
        {verb::post, "/api/servers", true, R"({"name": {"text": "Night Owls"}})", "name"},
        {verb::post, "/api/servers", true, R"({"name": false})", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " " + c.body);
        // The braces build a JsonRoute, so the three values must stay in that struct's order.
        const auto answer = send({c.method, c.target, c.signedIn}, c.body);
        expectError(answer, 400, "common.validation_failed");
        // For an error inside a list element the name is that of the inner member, "slug", while
        // an element of the wrong kind is reported under the list's own name.
        EXPECT_EQ(errorField(answer), c.field);
    }
    EXPECT_EQ(service_.snapshot(), before);
}

TEST_F(BadInput, BodiesOverTheLimitsAreRefusedAndNothingIsStored) {
    const auto before = service_.snapshot();
    // Read from the running service, so the test follows the configured limit instead of repeating
    // it.
    const std::size_t jsonLimit = service_.config().maxBodyBytes;
    // Valid JSON that is 12 bytes over the limit: 10 before the x's and 2 after them. Being
    // well-formed, it can be refused only for its size.
    const std::string bigJson = R"({"name": ")" + std::string(jsonLimit, 'x') + R"("})";
    // The answer must also name the limit that applied, which is how the JSON limit and the upload
    // limit are told apart below.
    const auto expectTooLarge = [](const HttpResult& answer, std::size_t limit) {
        expectError(answer, 413, "common.payload_too_large");
        EXPECT_EQ(answer.json().at("metadata").at("maxBytes").to_number<std::size_t>(), limit);
    };
    expectTooLarge(service_.call(verb::post, "/api/servers", alice_.accessToken, bigJson), jsonLimit);
    expectTooLarge(service_.call(verb::post, "/api/auth/register", {}, bigJson), jsonLimit);
    // Without a declared length the limit is applied while reading.
    expectTooLarge(service_.callChunked(verb::post, "/api/servers", alice_.accessToken, bigJson), jsonLimit);
    EXPECT_EQ(service_.snapshot(), before);

    // Uploads have their own limit, above the JSON one.
    const auto session = [&](std::size_t size) {
        // Asks for an upload of the given size and returns the form fields the service wants
        // posted along with the file. The size is only declared here; the file itself follows in a
        // second request.
        const auto made = service_.callJson(
            verb::post, "/api/users/me/avatar/upload-session", alice_.accessToken,
            boost::json::object{{"fileName", "big.png"}, {"contentType", "image/png"}, {"size", size}});
        EXPECT_EQ(made.status, 200U) << made.body;
        std::vector<std::pair<std::string, std::string>> fields;
        const auto body = made.json();
        for (const auto& [name, value] : body.at("fields").as_object())
            fields.emplace_back(name, value.as_string());
        return fields;
    };
    // One and a half times the JSON limit, so a limit of 1000 would give 1500. Accepting it shows
    // that the JSON limit is not applied to uploads.
    const std::size_t accepted = jsonLimit + jsonLimit / 2;
    // Guards the test's own premise: if the two limits moved closer together, the upload below
    // would be refused for a good reason.
    ASSERT_LT(accepted, FullService::kUploadLimit);
    // The file is exactly as long as the size declared to session(), so nothing but the limits is
    // being tested.
    const auto form = browserForm(session(accepted), "big.png", std::string(accepted, 'p'), "image/png");
    const auto stored =
        service_.call(verb::post, "/storage/uploads", {}, form.body, {{"Content-Type", form.contentType}});
    EXPECT_EQ(stored.status, 204U) << stored.body;

    // Counted after the accepted upload, whose file is rightly stored, so only the oversized one
    // could change the number.
    const auto filesBefore = service_.storedFileCount();
    // The limit covers the whole request body, and a form carries its fields and boundaries
    // besides the file, hence the allowance on top.
    const std::size_t routeLimit = FullService::kUploadLimit + storage::kUploadFormOverheadBytes;
    // Declares a size that is just allowed, since a larger one might not get a form at all, and
    // then sends more. The file alone is one byte over the route's limit, before the form adds
    // anything.
    const auto huge = browserForm(session(FullService::kUploadLimit), "huge.png",
                                  std::string(routeLimit + 1, 'p'), "image/png");
    expectTooLarge(
        service_.call(verb::post, "/storage/uploads", {}, huge.body, {{"Content-Type", huge.contentType}}),
        routeLimit);
    EXPECT_EQ(service_.storedFileCount(), filesBefore);
}

TEST_F(BadInput, UnknownRoutesAndWrongMethodsAnswerJsonErrorsNeverTheWebClient) {
    // The table keeps two answers apart: 404 for a path that no route has, and 405 for a path that
    // exists under another method.
    const std::string notFound = "common.not_found";
    const std::string wrongMethod = "common.method_not_allowed";
    const struct {
        verb method;
        std::string target;
        unsigned status;
        std::string code;
    } cases[] = {
        {verb::get, "/api", 404, notFound},
        {verb::get, "/api/", 404, notFound},
        {verb::get, "/api/nope", 404, notFound},
        {verb::get, "/api/auth", 404, notFound},
        {verb::get, "/api/users/me/nope", 404, notFound},
        {verb::get, "/api/users/" + bob_.id + "/profile/extra", 404, notFound},
        {verb::get, "/api/servers/" + serverId_ + "/nope", 404, notFound},
        {verb::post, "/api/nope?x=1", 404, notFound},
        {verb::get, "/api/auth/login", 405, wrongMethod},
        {verb::put, "/api/auth/refresh", 405, wrongMethod},
        {verb::post, "/api/users/me", 405, wrongMethod},
        {verb::delete_, "/api/servers", 405, wrongMethod},
        {verb::put, "/api/servers/" + serverId_, 405, wrongMethod},
        {verb::delete_, "/api/legal/catalog", 405, wrongMethod},
        {verb::get, "/storage", 404, notFound},
        {verb::get, "/storage/", 404, notFound},
        {verb::put, "/storage/uploads", 405, wrongMethod},
        {verb::post, "/storage/public/avatars/1/a.png", 405, wrongMethod},
        {verb::delete_, "/storage/public/avatars/1/a.png", 405, wrongMethod},
        {verb::get, "/downloads", 404, notFound},
        {verb::get, "/downloads/desktop", 404, notFound},
        {verb::get, "/downloads/desktop/a/b.tar.gz", 404, notFound},
        {verb::post, "/downloads/desktop/latest.json", 405, wrongMethod},
        {verb::delete_, "/downloads/desktop/parlune.tar.gz", 405, wrongMethod},
        {verb::get, "/hubs", 404, notFound},
        {verb::get, "/hubs/chat", 404, notFound},
        {verb::get, "/hubs/nope", 404, notFound},
        {verb::post, "/hubs/chat/other", 404, notFound},
        {verb::get, "/hubs/chat/negotiate", 405, wrongMethod},
        {verb::get, "/%61pi/nope", 404, notFound},  // the router decodes "/%61pi" to "/api"
        {verb::get, "/st%6Frage", 404, notFound},
    };
    // As a browser asks, so a fallback to the page would show.
    const Headers browser = {{"Accept", "text/html,application/xhtml+xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(boost::beast::http::to_string(c.method)) + " " + c.target);
        // Alice's token goes along with every request, so a demand to sign in cannot take the
        // place of the expected 404 or 405.
        const auto answer = service_.call(c.method, c.target, alice_.accessToken, {}, browser);
        expectError(answer, c.status, c.code);
        EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8");
        // Status and content type could be right while the body is still the page, so the body is
        // searched as well.
        EXPECT_EQ(answer.body.find(kWebClientMarker), std::string::npos);
    }
    // The page is there for every other path.
    const auto page = service_.call(verb::get, "/servers/" + serverId_, {}, {}, browser);
    EXPECT_EQ(page.status, 200U);
    // Proves that the marker does occur in the page. Without this, the searches above would also
    // pass with a marker that is never served.
    EXPECT_NE(page.body.find(kWebClientMarker), std::string::npos);
}

TEST_F(BadInput, TextWithSqlMetacharactersIsKeptByteForByte) {
    // Makes a new username and address for each text, "meta1" and onwards, because every pass
    // registers another account.
    int serial = 0;
    for (const auto& text : kSqlTexts) {
        SCOPED_TRACE(text);
        const auto profile = service_.callJson(
            verb::patch, "/api/users/me", alice_.accessToken,
            boost::json::object{{"displayName", text}, {"aboutMe", text}, {"pronouns", text}});
        ASSERT_EQ(profile.status, 200U) << profile.body;
        // The update's own answer could merely echo the request, so the profile is fetched again
        // and both are compared.
        const auto me = service_.call(verb::get, "/api/users/me", alice_.accessToken);
        for (const auto* field : {"displayName", "aboutMe", "pronouns"}) {
            EXPECT_EQ(member(profile, field), text) << field;
            EXPECT_EQ(member(me, field), text) << field;
        }

        const auto noted = service_.callJson(verb::put, notePath(), alice_.accessToken,
                                             boost::json::object{{"content", text}});
        EXPECT_EQ(member(noted, "content"), text);
        // Each pass overwrites the same note, so reading it back also shows that the text of the
        // pass before was replaced.
        EXPECT_EQ(member(service_.call(verb::get, notePath(), alice_.accessToken), "content"), text);

        const auto created = service_.callJson(verb::post, "/api/servers", alice_.accessToken,
                                               boost::json::object{{"name", text}});
        ASSERT_EQ(created.status, 201U) << created.body;
        EXPECT_EQ(member(created, "name"), text);
        // The id comes from the answer just received, so this reads the new server and not the one
        // made by the fixture.
        const auto fetched =
            service_.call(verb::get, "/api/servers/" + member(created, "id"), alice_.accessToken);
        EXPECT_EQ(member(fetched, "name"), text);

        // A new account's display name, and the device it signed in from.
        const auto registered =
            service_.callJson(verb::post, "/api/auth/register", {},
                              boost::json::object{{"username", "meta" + std::to_string(++serial)},
                                                  {"email", "meta" + std::to_string(serial) + "@example.com"},
                                                  {"password", FullService::kPassword},
                                                  {"displayName", text},
                                                  {"acceptedLegalDocuments", currentAgreements()}},
                              {{"User-Agent", text}});
        ASSERT_EQ(registered.status, 200U) << registered.body;
        EXPECT_EQ(registered.json().at("user").at("displayName").as_string(), text);
        // Uses the new account's token: its first listed session is the one opened by registering,
        // which carries the User-Agent sent there.
        const auto sessions = service_.call(verb::get, "/api/auth/sessions",
                                            std::string(registered.json().at("accessToken").as_string()));
        ASSERT_EQ(sessions.status, 200U) << sessions.body;
        EXPECT_EQ(sessions.json().at(0).at("userAgent").as_string(), text);
    }
}

TEST_F(BadInput, LookupsWithSqlMetacharactersFindNothingAndTheTablesSurvive) {
    // Issued before the snapshot, so the code is part of the state that must not change, and kept
    // unspent for the check at the end.
    const auto handoff = service_.call(verb::post, "/api/auth/handoff", alice_.accessToken);
    ASSERT_EQ(handoff.status, 200U) << handoff.body;
    const auto handoffCode = member(handoff, "code");
    // Kept apart from the snapshot so that a dropped or added table is reported by name.
    const auto tables = service_.tableNames();
    const auto before = service_.snapshot();

    // Each text alone, and appended to a value that exists, so that a query built from text would match.
    std::vector<std::string> probes = kSqlTexts;
    for (const auto& text : kSqlTexts) probes.push_back("1" + text);
    // The s suffix keeps the NUL and what follows it. Without it both texts would end there and
    // become a plain "1", which can be a real id.
    probes.insert(probes.end(), {"1 OR 1=1", "1;", "1--", "-1", "0x1", "1\0"s, "1\0 OR 1=1"s});

    for (const auto& probe : probes) {
        SCOPED_TRACE(probe);
        // Alice's right password with a name that only a pattern or injected SQL would match.
        for (const auto& identifier :
             {"alice" + probe, probe + "alice", "alice@example.com" + probe, probe}) {
            expectError(service_.callJson(verb::post, "/api/auth/login", {},
                                          boost::json::object{{"identifier", identifier},
                                                              {"password", FullService::kPassword}}),
                        400, "auth.invalid_credentials");
        }
        for (const auto& token : {probe, alice_.refreshToken + probe}) {
            // The second token is Alice's valid one with a tail, so comparing only its beginning,
            // or cutting it at a NUL, would accept it.
            expectError(
                service_.callJson(verb::post, "/api/auth/refresh", {}, boost::json::object{{"token", token}}),
                401, "auth.refresh_token_invalid");
        }
        for (const auto& code : {probe, handoffCode + probe}) {
            // The same for the handoff code: a refused look-alike must not use up the real one,
            // which is exchanged at the end.
            expectError(service_.callJson(verb::post, "/api/auth/handoff/exchange", {},
                                          boost::json::object{{"code", code}}),
                        400, "auth.handoff_code_invalid");
        }

        // Credentials in headers are looked up too; a header cannot carry control characters.
        if (std::ranges::all_of(probe, [](char c) { return c >= ' ' && c <= '~'; })) {
            expectError(service_.call(verb::get, "/api/users/me", probe), 401,
                        "auth.authentication_required");
            // A valid access token with extra text behind it must count as no sign-in at all.
            expectError(service_.call(verb::get, "/api/users/me", alice_.accessToken + probe), 401,
                        "auth.authentication_required");
            const auto sessions = service_.call(verb::get, "/api/auth/sessions", alice_.accessToken, {},
                                                {{"X-Refresh-Token", alice_.refreshToken + probe}});
            ASSERT_EQ(sessions.status, 200U) << sessions.body;
            // A refresh token that matches nothing does not fail the listing. The count of one is
            // Alice's sign-up session, so the refused logins above have opened none.
            EXPECT_EQ(sessions.json().as_array().size(), 1U);
        }

        // Encoded because some probes contain '/', '?' or blanks, which would otherwise reach
        // another route or cut the id short.
        const auto id = pathSegment(probe);
        expectError(service_.call(verb::delete_, "/api/auth/sessions/" + id, alice_.accessToken), 404,
                    "common.not_found");
        expectError(service_.call(verb::get, "/api/users/" + id + "/profile", alice_.accessToken), 404,
                    "common.not_found");
        expectError(service_.call(verb::get, "/api/users/" + id + "/note", alice_.accessToken), 404,
                    "common.not_found");
        // The write is probed as well as the read: a query that matched loosely here would change
        // a note, and the snapshot would show it.
        expectError(service_.callJson(verb::put, "/api/users/" + id + "/note", alice_.accessToken,
                                      boost::json::object{{"content", "probe"}}),
                    404, "common.not_found");
        // Servers answer with a not-found code of their own, unlike the user and session routes
        // above.
        expectError(service_.call(verb::get, "/api/servers/" + id, alice_.accessToken), 404,
                    "moderation.server_not_found");
    }
    // Must come before the requests below, which succeed and may change what is stored.
    EXPECT_EQ(service_.snapshot(), before);
    EXPECT_EQ(service_.tableNames(), tables);

    // Everything probed for still works.
    EXPECT_EQ(service_.call(verb::get, "/api/servers/" + serverId_, alice_.accessToken).status, 200U);
    EXPECT_EQ(service_.call(verb::get, "/api/auth/sessions", alice_.accessToken).status, 200U);
    // The plain name with the same password works, so the refusals above were due to the changed
    // identifiers.
    const auto login =
        service_.callJson(verb::post, "/api/auth/login", {},
                          boost::json::object{{"identifier", "alice"}, {"password", FullService::kPassword}});
    EXPECT_EQ(login.status, 200U) << login.body;
    // The first time the unaltered token is presented. The refused variants must have neither
    // spent it nor revoked it.
    const auto refreshed = service_.callJson(verb::post, "/api/auth/refresh", {},
                                             boost::json::object{{"token", alice_.refreshToken}});
    EXPECT_EQ(refreshed.status, 200U) << refreshed.body;
    // The same code that was probed with all the tails is still good for its exchange.
    const auto exchanged = service_.callJson(verb::post, "/api/auth/handoff/exchange", {},
                                             boost::json::object{{"code", handoffCode}});
    EXPECT_EQ(exchanged.status, 200U) << exchanged.body;
}

TEST_F(BadInput, AddressesAndUploadNamesWithSqlMetacharactersFollowTheirShapeRules) {
    // The address rule allows quotes and wildcards before the '@'; such an address signs in as itself only.
    const struct {
        std::string username;
        std::string email;
    } accepted[] = {{"ohara", "o'hara@example.com"}, {"xyz", "x%y_z@example.com"}};
    // Each address is registered, compared in the answer and then used to sign in, so it has to
    // survive both the insert and the lookup.
    for (const auto& [username, email] : accepted) {
        SCOPED_TRACE(email);
        const auto registered =
            service_.callJson(verb::post, "/api/auth/register", {},
                              boost::json::object{{"username", username},
                                                  {"email", email},
                                                  {"password", FullService::kPassword},
                                                  {"acceptedLegalDocuments", currentAgreements()}});
        ASSERT_EQ(registered.status, 200U) << registered.body;
        EXPECT_EQ(registered.json().at("user").at("email").as_string(), email);
        const auto login = service_.callJson(
            verb::post, "/api/auth/login", {},
            boost::json::object{{"identifier", email}, {"password", FullService::kPassword}});
        EXPECT_EQ(login.status, 200U) << login.body;
    }
    expectError(service_.callJson(verb::post, "/api/auth/login", {},
                                  boost::json::object{{"identifier", "x_y%z@example.com"},
                                                      {"password", FullService::kPassword}}),
                400, "auth.invalid_credentials");

    // Taken after the two accepted registrations, which did change the data.
    const auto before = service_.snapshot();
    for (const std::string email : {"'; DROP TABLE users; --@example.com", "a\\b@example.com",
                                    "\"q\"@example.com", "a@example.com'--", "a@b.com; DELETE FROM users"}) {
        SCOPED_TRACE(email);
        // The same username can be used every time, because no attempt may succeed and take it.
        expectError(service_.callJson(verb::post, "/api/auth/register", {},
                                      boost::json::object{{"username", "someone"},
                                                          {"email", email},
                                                          {"password", FullService::kPassword},
                                                          {"acceptedLegalDocuments", currentAgreements()}}),
                    400, "auth.email_invalid");
    }
    EXPECT_EQ(service_.snapshot(), before);

    // A file name only names the object: what is not a key character is replaced.
    const std::string prefix = "public/avatars/" + alice_.id + "/";
    for (const auto& text : kSqlTexts) {
        SCOPED_TRACE(text);
        // A strange file name is accepted, unlike a strange address, because it only feeds the key
        // that the service builds.
        const auto named = service_.callJson(
            verb::post, "/api/users/me/avatar/upload-session", alice_.accessToken,
            boost::json::object{{"fileName", text + ".png"}, {"contentType", "image/png"}, {"size", 10}});
        ASSERT_EQ(named.status, 200U) << named.body;
        const auto key = member(named, "objectKey");
        EXPECT_TRUE(key.starts_with(prefix)) << key;
        EXPECT_TRUE(storage::isValidObjectKey(key)) << key;
        EXPECT_EQ(std::ranges::count(key.substr(prefix.size()), '/'), 1) << key;

        // The type begins with an allowed one, so a check of the beginning alone would let it
        // pass.
        const auto typed = service_.callJson(
            verb::post, "/api/users/me/avatar/upload-session", alice_.accessToken,
            boost::json::object{{"fileName", "a.png"}, {"contentType", "image/png" + text}, {"size", 10}});
        expectError(typed, 400, "common.validation_failed");
        EXPECT_EQ(errorField(typed), "contentType");
        // The right account prefix is not enough: the rest of the key must also have the form the
        // service gives out.
        const auto completed =
            service_.callJson(verb::post, "/api/users/me/avatar/complete", alice_.accessToken,
                              boost::json::object{{"objectKey", prefix + text}});
        expectError(completed, 400, "common.validation_failed");
        EXPECT_EQ(errorField(completed), "objectKey");
    }
    // Upload forms were granted in this loop, and the snapshot is still the same, so asking for a
    // form records nothing that it covers.
    EXPECT_EQ(service_.snapshot(), before);
}

TEST_F(BadInput, NulCharactersAreRefusedInUsersTextsAndKeptInServerNames) {
    // Three characters, thanks to the s suffix. A plain literal would stop after the "a" and test
    // nothing.
    const std::string nul = "a\0b"s;
    const auto before = service_.snapshot();
    // The second note is a lone NUL, which must be refused like one in the middle of a text and
    // not be taken for an empty note.
    const struct {
        verb method;
        std::string target;
        boost::json::object body;
        const char* field;
    } refused[] = {
        {verb::patch, "/api/users/me", {{"displayName", nul}}, "displayName"},
        {verb::patch, "/api/users/me", {{"aboutMe", nul}}, "aboutMe"},
        {verb::patch, "/api/users/me", {{"pronouns", nul}}, "pronouns"},
        {verb::put, notePath(), {{"content", nul}}, "content"},
        {verb::put, notePath(), {{"content", "\0"s}}, "content"},
        {verb::post,
         "/api/auth/register",
         {{"username", "carol"},
          {"email", "carol@example.com"},
          {"password", FullService::kPassword},
          {"displayName", nul},
          {"acceptedLegalDocuments", currentAgreements()}},
         "displayName"},
        {verb::post,
         "/api/users/me/avatar/upload-session",
         {{"fileName", "a.png"}, {"contentType", "image/png" + nul}, {"size", 10}},
         "contentType"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.target + " " + c.field);
        // All rows are sent with Alice's token, also the registration, which does not need one.
        const auto answer = service_.callJson(c.method, c.target, alice_.accessToken, c.body);
        expectError(answer, 400, "common.validation_failed");
        EXPECT_EQ(errorField(answer), c.field);
    }
    // Apart from the table because the address has its own error code and no field name is checked
    // for it.
    expectError(service_.callJson(verb::post, "/api/auth/register", {},
                                  boost::json::object{{"username", "carol"},
                                                      {"email", "carol" + nul + "@example.com"},
                                                      {"password", FullService::kPassword},
                                                      {"acceptedLegalDocuments", currentAgreements()}}),
                400, "auth.email_invalid");
    EXPECT_EQ(service_.snapshot(), before);
    // The fixture's note is read back through the API, which shows that neither refused note
    // replaced it or cut it short.
    EXPECT_EQ(member(service_.call(verb::get, notePath(), alice_.accessToken), "content"), "first note");

    // A server name is only ever shown back, so it is kept as sent.
    const auto created =
        service_.callJson(verb::post, "/api/servers", alice_.accessToken, boost::json::object{{"name", nul}});
    ASSERT_EQ(created.status, 201U) << created.body;
    EXPECT_EQ(
        member(service_.call(verb::get, "/api/servers/" + member(created, "id"), alice_.accessToken), "name"),
        nul);
}

// The client counts a name's characters in UTF-16 code units; so does the service, never in bytes.
TEST_F(BadInput, ServerNameLimitCountsCharactersNotBytes) {
    // Repeats whole characters given as UTF-8 bytes. The fill constructor of std::string repeats
    // only a single byte.
    const auto repeat = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    // The limit is 100 units. A hundred three-byte signs are 300 bytes and pass, and 50 emojis are
    // 200 bytes but 100 units and pass too. One more letter makes 101 and is refused, although a
    // count of code points would give only 51.
    const struct {
        const char* label;
        std::string name;
        bool accepted;
    } cases[] = {
        {"100 two-byte letters", repeat("\xC5\x9E", 100), true},      // "Ş"
        {"100 three-byte signs", repeat("\xE2\x82\xAC", 100), true},  // "€"
        {"50 astral emojis", repeat("\xF0\x9F\x8C\x99", 50), true},   // "🌙": two UTF-16 units each
        {"101 two-byte letters", repeat("\xC5\x9E", 101), false},
        {"50 astral emojis and a letter", repeat("\xF0\x9F\x8C\x99", 50) + "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto answer = service_.callJson(verb::post, "/api/servers", alice_.accessToken,
                                              boost::json::object{{"name", c.name}});
        if (c.accepted) {
            EXPECT_EQ(answer.status, 201U) << answer.body;
            // Compares the whole name, since a service that shortened it to the limit would also
            // answer 201.
            EXPECT_EQ(member(answer, "name"), c.name);
        } else {
            expectError(answer, 400, "common.validation_failed");
            EXPECT_EQ(errorField(answer), "name");
        }
    }
}

TEST_F(BadInput, TraversalInStorageKeysAndReleaseNamesReachesNoFileOfTheDataFolder) {
    const auto data = service_.config().dataDir;
    // The real contents of the two files, so that the answers can be searched for them below.
    const std::vector<std::string> secrets = {readFile(data / "jwt-secret"),
                                              readFile(data / "storage-secret")};
    // readFile gives an empty string for a file it cannot open, and empty text is found in every
    // body. Stopping here avoids misleading failures further down.
    ASSERT_FALSE(secrets[0].empty());

    // Releases live in <data>/releases by default, one step below the secrets.
    const struct {
        // The dots and separators appear both plain and percent-encoded: %2e is '.', %2f is '/'
        // and %5c is a backslash. The check therefore has to judge the decoded path.
        std::string target;
        std::string code;
    } cases[] = {
        {"/storage/public/%2e%2e/%2e%2e/jwt-secret", "storage.key_invalid"},
        {"/storage/public/..%2f..%2fstorage-secret", "storage.key_invalid"},
        {"/storage/public/avatars/../../../jwt-secret", "storage.key_invalid"},
        {"/storage/public/avatars%5c..%5c..%5cjwt-secret", "storage.key_invalid"},
        {"/storage/%2e%2e/parlune.db", "storage.key_invalid"},
        {"/downloads/desktop/..%2fjwt-secret", "storage.release_name_invalid"},
        {"/downloads/desktop/%2e%2e%2fstorage-secret", "storage.release_name_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = service_.call(verb::get, c.target);
        expectError(answer, 400, c.code);
        // The status alone does not prove that nothing leaked, so each body is also searched for
        // both secrets.
        for (const auto& secret : secrets) EXPECT_EQ(answer.body.find(secret), std::string::npos);
    }

    // Keys a user sends back are checked against the ones the service made for them.
    for (const auto& key : {"public/avatars/" + alice_.id + "/../../../jwt-secret",
                            "public/avatars/" + alice_.id + "/x/%2e%2e/jwt-secret",
                            "public/avatars/" + bob_.id + "/x/a.png", "../jwt-secret"s}) {
        SCOPED_TRACE(key);
        // Bob's key in the list has no traversal in it. It is refused because the key lies under
        // another account's folder, so the check covers ownership as well as form.
        const auto answer = service_.callJson(verb::post, "/api/users/me/avatar/complete", alice_.accessToken,
                                              boost::json::object{{"objectKey", key}});
        expectError(answer, 400, "common.validation_failed");
        EXPECT_EQ(errorField(answer), "objectKey");
    }
    const auto named = service_.callJson(
        verb::post, "/api/users/me/avatar/upload-session", alice_.accessToken,
        boost::json::object{{"fileName", "../../jwt-secret"}, {"contentType", "image/png"}, {"size", 10}});
    ASSERT_EQ(named.status, 200U) << named.body;
    // The traversal in a file name is not an error: the request succeeds, and the key made from it
    // must still pass the storage's own key check.
    EXPECT_TRUE(storage::isValidObjectKey(member(named, "objectKey"))) << named.body;
}

}  // namespace
}  // namespace parlune::service::testkit
