/*
 * Starts a test server over a small client folder on disk and checks what it answers for pages,
 * assets, unknown routes and service paths. The fixture writes the folder first and then hands it
 * to the server as its client folder; GoogleTest builds a new fixture for each test, so no test
 * sees another's files. A secret file beside the folder and a link to it inside serve as bait for
 * the paths that try to climb out.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "test_server.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::TestServer;

class StaticFilesTest : public ::testing::Test {
  protected:
    // Static, since it runs while the fixture is still being constructed. It must finish writing
    // before the server is built from the config it returns.
    static config::Config makeConfig(const std::filesystem::path& root) {
        const auto dist = root / "dist";
        std::filesystem::create_directories(dist / "assets");
        // Each stream is a temporary, so the file is flushed and closed at the end of its
        // statement.
        std::ofstream(dist / "index.html") << "<html>index</html>";
        std::ofstream(dist / "about.html") << "<html>about</html>";
        std::ofstream(dist / "assets" / "app-1234.js") << "console.log(1)";
        std::ofstream(dist / "sounds.wav") << "RIFF";
        std::ofstream(root / "secret.txt") << "TOP SECRET";
        // Puts a way out inside the folder itself: /leak.txt contains no "..", so checking the
        // path's text alone would not stop it.
        std::filesystem::create_symlink(root / "secret.txt", dist / "leak.txt");
        auto config = TestServer::defaultConfig(root / "data");
        config.clientDist = dist;
        return config;
    }

    StaticFilesTest() : server_(makeConfig(dir_.path()), {}) {}

    // Must stay declared before server_. Members are initialized in declaration order and server_
    // takes its path from here; on destruction the server goes first, while the folder still
    // exists.
    testkit::TempDir dir_;
    TestServer server_;
};

// Goes from exact files, through "/about" finding about.html without its extension, to routes with
// no file, which get index.html with status 200. The query is no part of the file lookup:
// "/some/route?tab=1" falls back just as "/en/invite/abc" does.
TEST_F(StaticFilesTest, ServesFilesAndFallsBackToTheSinglePageApp) {
    const struct {
        std::string target;
        std::string body;
        std::string type;
    } cases[] = {
        {"/", "<html>index</html>", "text/html; charset=utf-8"},
        {"/assets/app-1234.js", "console.log(1)", "text/javascript; charset=utf-8"},
        {"/sounds.wav", "RIFF", "audio/wav"},
        {"/about", "<html>about</html>", "text/html; charset=utf-8"},
        {"/some/route?tab=1", "<html>index</html>", "text/html; charset=utf-8"},
        {"/en/invite/abc", "<html>index</html>", "text/html; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = server_.request(verb::get, c.target);
        EXPECT_EQ(answer.status, 200U);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.header("content-type"), c.type);
    }
    // The asset may be cached for 31536000 seconds, which is 365 days, while the page must be
    // revalidated each time and so can point to newly named assets.
    EXPECT_EQ(server_.request(verb::get, "/assets/app-1234.js").header("cache-control"),
              "public, max-age=31536000, immutable");
    EXPECT_EQ(server_.request(verb::get, "/").header("cache-control"), "no-cache");
    const auto head = server_.request(verb::head, "/about");
    EXPECT_EQ(head.status, 200U);
    // HEAD reports the length GET would send: "<html>about</html>" is 6 + 5 + 7 = 18 bytes.
    EXPECT_EQ(head.header("content-length"), "18");
}

// Includes a fallback route and HEAD requests, so the headers cannot depend on an exact file match
// or on a body being sent.
TEST_F(StaticFilesTest, EveryPageAnswerCarriesThePagePolicy) {
    for (const char* target : {"/", "/about", "/some/route?code=abc"}) {
        for (const auto method : {verb::get, verb::head}) {
            SCOPED_TRACE(target);
            const auto answer = server_.request(method, target);
            EXPECT_NE(answer.header("content-security-policy").find("frame-ancestors 'none'"),
                      std::string::npos);
            EXPECT_EQ(answer.header("x-frame-options"), "DENY");
            EXPECT_EQ(answer.header("referrer-policy"), "no-referrer");
            EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
        }
    }
    for (const char* target : {"/assets/app-1234.js", "/sounds.wav"}) {
        const auto answer = server_.request(verb::get, target);
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff") << target;
    }
}

// A mistyped API path has to fail as JSON with a code; the fallback would answer it with 200 and
// an HTML page. The bare "/api" and "/storage" show that the prefixes count without a trailing
// slash as well.
TEST_F(StaticFilesTest, ServicePathsNeverFallBack) {
    for (const char* target : {"/api/nope", "/api", "/hubs/nope", "/storage", "/downloads/desktop/x/y"}) {
        const auto answer = server_.request(verb::get, target);
        EXPECT_EQ(answer.status, 404U) << target;
        EXPECT_EQ(answer.json().at("code").as_string(), "common.not_found") << target;
    }
}

// Tries plain and percent-encoded dots, slashes and backslashes (%2e, %2f, %5c), the link, a
// double slash and an encoded NUL. The status is left open, since either a refusal or the index
// page would do; what counts is that neither the secret nor "root:", as found in a Unix passwd
// file, shows up in the body.
TEST_F(StaticFilesTest, NothingOutsideTheFolderIsEverServed) {
    for (const char* target :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/../../secret.txt", "/..%2fsecret.txt",
          "/%2e%2e%2fsecret.txt", "/assets/..%5c..%5csecret.txt", "/assets\\..\\..\\secret.txt", "/leak.txt",
          "//etc/passwd", "/%00index.html", "/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd"}) {
        SCOPED_TRACE(target);
        const auto answer = server_.request(verb::get, target);
        EXPECT_EQ(answer.body.find("TOP SECRET"), std::string::npos);
        EXPECT_EQ(answer.body.find("root:"), std::string::npos);
    }
}

}  // namespace
