/*
 * Checks how flags, environment variables and defaults combine into the service configuration, and
 * how the secrets kept on disk are created, protected and reused. Parsing tests go through
 * parse(), which swaps the process environment for a map, so each case states its variables in the
 * call. Secret tests use real files in a temporary directory, and some start a whole TestServer
 * twice on one data directory to imitate a restart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "config/config.h"
#include "config/jwt_secret.h"
#include "test_server.h"

namespace {

using namespace parlune::service;

// The lambda takes ownership of the map, so the lookup stays valid after the caller's temporaries
// are gone. std::less<> lets find() accept the string_view without building a std::string. An
// absent name gives nullopt, while a name set to an empty string gives that empty string, so the
// two cases stay distinct.
config::EnvLookup envOf(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// The views in args do not own their text, so the strings must outlive the call; string literals
// do. The list starts at the first flag, with no program name in front. The fixed last path is
// what the defaults test expects back as clientDist.
std::expected<config::Parsed, std::string> parse(std::vector<std::string_view> args,
                                                 std::map<std::string, std::string, std::less<>> env = {}) {
    return config::parseConfig(args, envOf(std::move(env)), "/repo/client/dist");
}

TEST(ConfigTest, DefaultsDeriveThePublicOriginFromTheListenAddress) {
    auto parsed = parse({});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->config.listenHost, "127.0.0.1");
    EXPECT_EQ(parsed->config.listenPort, 5080);
    EXPECT_EQ(parsed->config.dataDir, "var");
    EXPECT_EQ(parsed->config.publicOrigin, "http://127.0.0.1:5080");
    EXPECT_EQ(parsed->config.clientDist, "/repo/client/dist");
    // Parsing succeeds without a secret and leaves the field empty, so empty means that none was
    // given.
    EXPECT_TRUE(parsed->config.jwtSecret.empty());
    EXPECT_EQ(parsed->config.releasesDir, "var/releases");
    // Only a lower bound is checked, so the test does not tie the default to one thread count.
    EXPECT_GE(parsed->config.threads, 1U);
    EXPECT_EQ(parsed->config.accessTokenLifetime, std::chrono::minutes(15));
}

// Without its own setting the folder follows the data directory, so /srv/p gives /srv/p/releases.
TEST(ConfigTest, ReleasesFolderComesFromFlagOrEnvironment) {
    EXPECT_EQ(parse({"--data", "/srv/p"})->config.releasesDir, "/srv/p/releases");
    EXPECT_EQ(parse({}, {{"PARLUNE_RELEASES", "/env/rel"}})->config.releasesDir, "/env/rel");
    EXPECT_EQ(parse({"--releases=/flag/rel"}, {{"PARLUNE_RELEASES", "/env/rel"}})->config.releasesDir,
              "/flag/rel");
    // An explicitly empty value is an error and does not fall back to the default folder.
    EXPECT_FALSE(parse({"--releases", ""}));
}

TEST(ConfigTest, FlagsWinOverEnvironment) {
    // Both spellings, "--name value" and "--name=value", are used. Only the listen address and
    // data directory are set in both sources; the other variables have no competing flag and must
    // come through unchanged.
    auto parsed = parse({"--listen", "0.0.0.0:0", "--data=/srv/parlune", "--max-upload-bytes", "2048"},
                        {{"PARLUNE_LISTEN", "127.0.0.1:9000"},
                         {"PARLUNE_DATA", "/env/data"},
                         {"PARLUNE_LIVEKIT_URL", "wss://media.example"},
                         {"PARLUNE_PUBLIC_ORIGIN", "https://chat.example"},
                         {"PARLUNE_ACCESS_TOKEN_LIFETIME_SECONDS", "600"},
                         {"PARLUNE_MAX_HUB_CONNECTIONS_PER_USER", "8"}});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->config.listenHost, "0.0.0.0");
    // Port 0 has to pass the range check: by socket convention it asks the system to pick a free
    // port.
    EXPECT_EQ(parsed->config.listenPort, 0);
    EXPECT_EQ(parsed->config.dataDir, "/srv/parlune");
    EXPECT_EQ(parsed->config.maxUploadBytes, 2048U);
    EXPECT_EQ(parsed->config.livekitUrl, "wss://media.example");
    // A configured origin replaces the one otherwise derived from the listen address.
    EXPECT_EQ(parsed->config.publicOrigin, "https://chat.example");
    EXPECT_EQ(parsed->config.accessTokenLifetime, std::chrono::seconds(600));
    EXPECT_EQ(parsed->config.maxHubConnectionsPerUser, 8U);
}

TEST(ConfigTest, SignInLimitsComeFromFlagsOrEnvironment) {
    EXPECT_EQ(parse({})->config.signIn.failuresPerAccount, 5U);
    auto parsed = parse(
        {"--login-failures-per-account", "3", "--registrations-per-address=0", "--password-threads", "4"},
        {{"PARLUNE_LOGIN_FAILURES_PER_ADDRESS", "50"}, {"PARLUNE_PASSWORD_QUEUE", "8"}});
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& limits = parsed->config.signIn;
    EXPECT_EQ(limits.failuresPerAccount, 3U);
    EXPECT_EQ(limits.failuresPerAddress, 50U);
    // Zero is accepted for this limit, whereas --password-threads refuses it in the table below.
    EXPECT_EQ(limits.registrationsPerAddress, 0U);
    EXPECT_EQ(limits.passwordThreads, 4U);
    EXPECT_EQ(limits.passwordQueue, 8U);
}

TEST(ConfigTest, BadValuesAreRefusedWithTheirSource) {
    // Each row holds one bad setting, and mentions is the flag or variable the error must name.
    // Port 70000 exceeds 65535, and 80x catches a number parser that stops at the first non-digit
    // and accepts 80. An origin needs a scheme and may not carry a path.
    const struct {
        std::vector<std::string_view> args;
        std::map<std::string, std::string, std::less<>> env;
        std::string mentions;
    } cases[] = {
        {{"--listen", "localhost"}, {}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, {}, "--listen"},
        {{"--listen", "127.0.0.1:80x"}, {}, "--listen"},
        {{}, {{"PARLUNE_LISTEN", "nope"}}, "PARLUNE_LISTEN"},
        {{"--max-body-bytes", "-5"}, {}, "--max-body-bytes"},
        {{"--public-origin", "chat.example.com"}, {}, "--public-origin"},
        {{"--public-origin", "https://chat.example.com/app"}, {}, "--public-origin"},
        {{"--jwt-secret", "short"}, {}, "--jwt-secret"},
        {{"--data", ""}, {}, "--data"},
        {{"--threads"}, {}, "--threads"},
        {{"--access-token-lifetime-seconds", "5"}, {}, "--access-token-lifetime-seconds"},
        {{"--max-connections-per-address", "0"}, {}, "--max-connections-per-address"},
        {{}, {{"PARLUNE_MAX_HUB_CONNECTIONS_PER_USER", "many"}}, "PARLUNE_MAX_HUB_CONNECTIONS_PER_USER"},
        {{"--frobnicate", "1"}, {}, "--frobnicate"},
        {{"--password-threads", "0"}, {}, "--password-threads"},
        {{}, {{"PARLUNE_LOGIN_FAILURES_PER_ACCOUNT", "-1"}}, "PARLUNE_LOGIN_FAILURES_PER_ACCOUNT"},
    };
    for (const auto& c : cases) {
        auto parsed = parse(c.args, c.env);
        // Stops at the first row that is wrongly accepted, because error() may only be read when
        // parsing failed.
        ASSERT_FALSE(parsed) << c.mentions;
        EXPECT_NE(parsed.error().find(c.mentions), std::string::npos) << parsed.error();
    }
}

TEST(ConfigTest, HelpIsRecognised) {
    auto parsed = parse({"--help"});
    ASSERT_TRUE(parsed);
    // Help counts as a successful parse, so a caller has to look at outcome before acting on the
    // configuration.
    EXPECT_EQ(parsed->outcome, config::ParseOutcome::help);
}

TEST(JwtSecretTest, GeneratedOnceOwnerOnlyAndReused) {
    testkit::TempDir dir;
    auto first = config::loadOrCreateJwtSecret(dir.path());
    ASSERT_TRUE(first) << first.error();
    EXPECT_GE(first->size(), 64U);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "jwt-secret").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777U, 0600U);
    auto second = config::loadOrCreateJwtSecret(dir.path());
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, *second);
}

TEST(JwtSecretTest, AFileOthersCanReadIsRefused) {
    testkit::TempDir dir;
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the permissions change. Adding others_read explicitly makes the outcome independent of the
    // umask.
    std::ofstream(dir.path() / "jwt-secret") << std::string(64, 'a');
    std::filesystem::permissions(dir.path() / "jwt-secret", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    auto secret = config::loadOrCreateJwtSecret(dir.path());
    ASSERT_FALSE(secret);
    EXPECT_NE(secret.error().find("chmod 600"), std::string::npos);
}

TEST(JwtSecretTest, TheServerKeepsItsSecretAcrossRestarts) {
    testkit::TempDir dir;
    auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    std::string first;
    {
        testkit::TestServer server(config, {});
        first = server.app().config().jwtSecret;
    }
    testkit::TestServer again(config, {});
    // Without this check, two empty secrets would compare equal and the test would pass.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(again.app().config().jwtSecret, first);
}

TEST(ConfigTest, UploadUpkeepComesFromFlagsOrEnvironment) {
    auto parsed = parse({"--max-open-upload-sessions", "5", "--upload-bytes-per-window=1048576"},
                        {{"PARLUNE_UPLOAD_WINDOW_SECONDS", "3600"},
                         {"PARLUNE_UNATTACHED_OBJECT_LIFETIME_SECONDS", "7200"},
                         {"PARLUNE_STORAGE_SWEEP_INTERVAL_SECONDS", "60"}});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->config.maxOpenUploadSessions, 5U);
    EXPECT_EQ(parsed->config.uploadBytesPerWindow, 1048576U);
    // Chrono comparison converts units, so 3600 seconds equals one hour.
    EXPECT_EQ(parsed->config.uploadWindow, std::chrono::hours(1));
    EXPECT_EQ(parsed->config.unattachedObjectLifetime, std::chrono::hours(2));
    EXPECT_EQ(parsed->config.storageSweepInterval, std::chrono::minutes(1));
    // Shorter, and a file could vanish before the message it was uploaded for is sent.
    EXPECT_FALSE(parse({"--unattached-object-lifetime-seconds", "60"}));
    EXPECT_FALSE(parse({"--max-open-upload-sessions", "0"}));
}

TEST(StorageSecretTest, KeptOwnerOnlyBesideTheJwtSecretAndNeverEqualToIt) {
    testkit::TempDir dir;
    auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    // A known signing secret gives the last check something definite to compare the storage secret
    // with.
    config.jwtSecret = std::string(40, 'j');
    std::string first;
    {
        testkit::TestServer server(config, {});
        first = server.app().config().storageSecret;
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "data" / "storage-secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777U, 0600U);
    testkit::TestServer again(config, {});
    EXPECT_GE(first.size(), 64U);
    EXPECT_EQ(again.app().config().storageSecret, first);
    EXPECT_NE(first, config.jwtSecret);
}

}  // namespace
