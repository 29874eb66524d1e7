// The embedded media's settings and what it writes for Janus.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "config/config.h"
#include "config/embedded_livekit.h"
#include "media/janus_config.h"
#include "test_server.h"

namespace {

using namespace parlune::service;

// The environment lookup answers from the map, so a test does not depend on the variables of the
// process running it. A name that is not in the map reads as unset, and std::less<> lets find take
// the string_view without building a string.
std::expected<config::Parsed, std::string> parse(std::vector<std::string_view> args,
                                                 std::map<std::string, std::string, std::less<>> env = {}) {
    return config::parseConfig(
        args,
        [env = std::move(env)](std::string_view name) -> std::optional<std::string> {
            const auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        "/repo/client/dist");
}

TEST(MediaConfig, SettingsComeFromFlagsOrEnvironmentAndBadOnesAreRefused) {
    auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->config.media.janusBinary, "/usr/bin/janus");
    EXPECT_EQ(defaults->config.media.iceInterfaces, "");
    EXPECT_EQ(defaults->config.media.rtpPortMin, 20000);
    EXPECT_EQ(defaults->config.media.rtpPortMax, 40000);

    // The port range is given both ways, and the flag's 30000-30100 wins over the environment's
    // 20000-20010. The Janus path is set in the environment alone and still applies. The two flags
    // also cover both spellings, with the value as the next argument and after an equals sign.
    auto given =
        parse({"--media-ice-interfaces", "veth0,eth1", "--media-rtp-ports=30000-30100"},
              {{"PARLUNE_MEDIA_JANUS", "/opt/janus/bin/janus"}, {"PARLUNE_MEDIA_RTP_PORTS", "20000-20010"}});
    ASSERT_TRUE(given) << given.error();
    EXPECT_EQ(given->config.media.janusBinary, "/opt/janus/bin/janus");
    EXPECT_EQ(given->config.media.iceInterfaces, "veth0,eth1");
    EXPECT_EQ(given->config.media.rtpPortMin, 30000);
    EXPECT_EQ(given->config.media.rtpPortMax, 30100);

    // In turn: a reversed range, ports that are too low, a single port instead of a range, a quote
    // and a space in the interface list, and an empty path.
    for (const auto* bad :
         {"--media-rtp-ports=40000-30000", "--media-rtp-ports=80-90", "--media-rtp-ports=1000",
          "--media-ice-interfaces=eth0\"", "--media-ice-interfaces=a b", "--media-janus="}) {
        auto refused = parse({bad});
        ASSERT_FALSE(refused) << bad;
        // The error has to name the flag at fault, which is the argument up to its equals sign,
        // for example "--media-rtp-ports".
        EXPECT_NE(refused.error().find(std::string_view(bad).substr(0, std::string_view(bad).find('='))),
                  std::string::npos)
            << refused.error();
    }
}

TEST(MediaConfig, EmbeddedLiveKitKeepsItsSecretInTheDataFolderOnlyWithoutAUrl) {
    testkit::TempDir dir;
    config::Config embedded;
    embedded.dataDir = dir.path();
    ASSERT_TRUE(config::resolveEmbeddedLiveKit(embedded));
    EXPECT_EQ(embedded.livekitKey, config::kEmbeddedLiveKitKey);
    EXPECT_GE(embedded.livekitSecret.size(), 32U);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "livekit-secret").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777U, 0600U);
    config::Config again;
    again.dataDir = dir.path();
    ASSERT_TRUE(config::resolveEmbeddedLiveKit(again));
    EXPECT_EQ(again.livekitSecret, embedded.livekitSecret);  // the same across restarts

    // This folder already holds a stored secret from the steps above, so the test also shows that
    // a configured key and secret win over the stored one.
    config::Config given;
    given.dataDir = dir.path();
    given.livekitKey = "mine";
    given.livekitSecret = std::string(40, 's');
    ASSERT_TRUE(config::resolveEmbeddedLiveKit(given));
    EXPECT_EQ(given.livekitKey, "mine");
    EXPECT_EQ(given.livekitSecret, std::string(40, 's'));

    // A fresh folder is needed here, because the first one already contains livekit-secret and the
    // check for its absence could not pass.
    testkit::TempDir other;
    config::Config deployment;
    deployment.dataDir = other.path();
    deployment.livekitUrl = "wss://media.example";
    ASSERT_TRUE(config::resolveEmbeddedLiveKit(deployment));
    EXPECT_TRUE(deployment.livekitKey.empty());
    EXPECT_TRUE(deployment.livekitSecret.empty());
    EXPECT_FALSE(std::filesystem::exists(other.path() / "livekit-secret"));
}

TEST(MediaConfig, JanusGetsOnlyItsInterfacesAndASocketInTheDataFolder) {
    const auto layout = media::janusLayout("/srv/parlune");
    EXPECT_EQ(layout.socket, "/srv/parlune/janus/api.sock");
    config::MediaSettings settings;
    settings.iceInterfaces = "veth0";
    settings.rtpPortMin = 30000;
    settings.rtpPortMax = 30100;
    const auto main = media::janusMainConfig(layout, settings);
    EXPECT_NE(main.find("ice_enforce_list = \"veth0\""), std::string::npos) << main;
    EXPECT_NE(main.find("rtp_port_range = \"30000-30100\""), std::string::npos) << main;
    EXPECT_NE(main.find("plugins_folder = \"/srv/parlune/janus/plugins\""), std::string::npos) << main;
    EXPECT_EQ(main.find("stun_server"), std::string::npos) << main;
    // With no interfaces configured the setting is left out altogether, not written with an empty
    // value.
    EXPECT_EQ(media::janusMainConfig(layout, {}).find("ice_enforce_list"), std::string::npos);
    EXPECT_NE(media::janusWebSocketsConfig(layout).find("ws_unix = \"/srv/parlune/janus/api.sock\""),
              std::string::npos);

    // A path Janus's quoted settings cannot hold is refused, not written.
    testkit::TempDir dir;
    const auto quoted = dir.path() / "a\"b";
    EXPECT_FALSE(media::writeJanusConfig(media::janusLayout(quoted), settings));
    // The refusal has to come before anything is created on disk, so not even the janus folder may
    // exist.
    EXPECT_FALSE(std::filesystem::exists(quoted / "janus"));
}

}  // namespace
