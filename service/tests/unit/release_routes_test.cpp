/*
 * Tests the download routes for desktop releases over a real server whose releases folder lies in
 * a temporary directory. The fixture creates the folder and a file just outside it, publish adds
 * release files, and the requests check the manifest, the packages and the refusal of names that
 * lead elsewhere. The last test checks the file name rule directly, without a server.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "storage/release_routes.h"
#include "storage/storage_domain.h"
#include "test_server.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::TestServer;

constexpr std::string_view kManifest =
    R"({"version":"0.2.0","platforms":{"darwin-x86_64":{"url":"http://127.0.0.1/downloads/desktop/Parlune_0.2.0.app.tar.gz","signature":"c2ln"}}})";

class ReleaseFeed : public ::testing::Test {
  protected:
    static config::Config makeConfig(const std::filesystem::path& root) {
        auto config = TestServer::defaultConfig(root / "data");
        config.releasesDir = root / "releases";
        std::filesystem::create_directories(config.releasesDir);
        // Lies next to the releases folder, one level up, so a single ".." would reach it. Its
        // text is what the path tests look for in the answers.
        std::ofstream(root / "outside.txt") << "not a release";
        return config;
    }

    ReleaseFeed() : server_(makeConfig(dir_.path()), {storage::registerRoutes}) {}

    void publish(const std::string& name, std::string_view content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the next request. Binary mode keeps the bytes unchanged.
        std::ofstream(dir_.path() / "releases" / name, std::ios::binary) << content;
    }

    // Must stay above server_: members are built in this order, and the server's configuration
    // needs the directory. It is also removed last, after the server has stopped.
    testkit::TempDir dir_;
    TestServer server_;
};

TEST_F(ReleaseFeed, WithoutAManifestTheFeedAnswersNoContent) {
    for (const auto method : {verb::get, verb::head}) {
        const auto answer = server_.request(method, "/downloads/desktop/latest.json");
        EXPECT_EQ(answer.status, 204U);
        EXPECT_TRUE(answer.body.empty());
    }
}

TEST_F(ReleaseFeed, ServesTheManifestAndThePackagesItNames) {
    publish("latest.json", kManifest);
    // The length is given because the fourth byte is zero; without it the string would end after
    // three bytes. Four bytes plus the 13 of "package-bytes" make 17.
    const std::string package("\x1f\x8b\x08\x00package-bytes", 17);
    publish("Parlune_0.2.0.app.tar.gz", package);

    const auto manifest = server_.request(verb::get, "/downloads/desktop/latest.json");
    EXPECT_EQ(manifest.status, 200U);
    EXPECT_EQ(manifest.body, kManifest);
    EXPECT_EQ(manifest.header("content-type"), "application/json; charset=utf-8");
    // The manifest keeps its name from one release to the next, so a cached copy must be checked
    // with the server before it is used again.
    EXPECT_EQ(manifest.header("cache-control"), "no-cache");

    const auto download = server_.request(verb::get, "/downloads/desktop/Parlune_0.2.0.app.tar.gz");
    EXPECT_EQ(download.status, 200U);
    EXPECT_EQ(download.body, package);
    EXPECT_EQ(download.header("content-type"), "application/gzip");
    EXPECT_EQ(download.header("content-disposition"), "attachment; filename=\"Parlune_0.2.0.app.tar.gz\"");
    const auto head = server_.request(verb::head, "/downloads/desktop/Parlune_0.2.0.app.tar.gz");
    // HEAD must announce the size that GET would send, here 17.
    EXPECT_EQ(head.header("content-length"), std::to_string(package.size()));

    // A missing package is an error, unlike a missing manifest, which answers 204.
    EXPECT_EQ(server_.request(verb::get, "/downloads/desktop/Parlune_0.3.0.app.tar.gz").status, 404U);
}

TEST_F(ReleaseFeed, FileNamesCannotLeaveTheReleasesFolder) {
    // The link has a plain name, so the name rule cannot stop it; it has to be refused for where
    // it points.
    std::filesystem::create_symlink(dir_.path() / "outside.txt", dir_.path() / "releases" / "link.tar.gz");
    const struct {
        // Percent-encoded dots, slashes and backslashes are refused with 400, so the name has to
        // be judged after decoding. Targets with a literal extra path step answer 404.
        std::string target;
        unsigned status;
    } cases[] = {
        {"/downloads/desktop/..", 400},
        {"/downloads/desktop/%2e%2e", 400},
        {"/downloads/desktop/..%2foutside.txt", 400},
        {"/downloads/desktop/%2e%2e%2foutside.txt", 400},
        {"/downloads/desktop/a%5C..%5Coutside.txt", 400},
        {"/downloads/desktop/latest.json%00.tar.gz", 400},
        {"/downloads/desktop/.hidden", 400},
        {"/downloads/desktop/../outside.txt", 404},
        {"/downloads/desktop/x\\..\\outside.txt", 404},
        {"/downloads/desktop/link.tar.gz", 404},
        {"/downloads/outside.txt", 404},
    };
    for (const auto& c : cases) {
        const auto answer = server_.request(verb::get, c.target);
        EXPECT_EQ(answer.status, c.status) << c.target << ": " << answer.body;
        // Checked apart from the status, so that an error answer may not carry the outside file's
        // text either.
        EXPECT_EQ(answer.body.find("not a release"), std::string::npos) << c.target;
    }
}

TEST(ReleaseNames, AllowOnlyPlainFileNames) {
    for (const std::string_view name :
         {"Parlune_0.2.0_x64.app.tar.gz", "parlune-0.2.0+build.7.tar.gz.sig", "a"}) {
        EXPECT_TRUE(storage::isSafeReleaseName(name)) << name;
    }
    // Beyond path parts, the rule refuses a leading dot or dash, a double dot inside a name,
    // spaces and non-ASCII letters.
    for (const std::string_view name :
         {"", ".", "..", ".env", "-rf", "a..b", "a/b", "a\\b", "a b", "ü.tar.gz"}) {
        EXPECT_FALSE(storage::isSafeReleaseName(name)) << name;
    }
    // Every character here is allowed, so the length alone causes the refusal.
    EXPECT_FALSE(storage::isSafeReleaseName(std::string(201, 'a')));
}

}  // namespace
