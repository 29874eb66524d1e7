#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace parlune::service::config {

// How the service guards sign-in and sign-up. A count of 0 turns its limit off. The defaults leave room
// for the browser tests, which make every account from one address.
struct SignInLimits {
    // Wrong passwords within 15 minutes: for one account from one address, and from one address for any
    // accounts.
    std::uint32_t failuresPerAccount = 5;
    std::uint32_t failuresPerAddress = 30;
    // New accounts from one address within an hour.
    std::uint32_t registrationsPerAddress = 30;
    // Threads that hash and check passwords, and how many requests may wait for them before more are
    // refused at once.
    unsigned passwordThreads = 2;
    std::size_t passwordQueue = 16;
};

// The embedded media service, which runs while no LiveKit URL is configured: the Janus it starts, the
// network interfaces Janus gathers ICE candidates on (comma-separated names or addresses; empty = all)
// and the UDP ports its media may use.
struct MediaSettings {
    std::filesystem::path janusBinary = "/usr/bin/janus";
    std::string iceInterfaces;
    std::uint16_t rtpPortMin = 20000;
    std::uint16_t rtpPortMax = 40000;
};

// The API key the embedded media service's tokens name when no LiveKit URL is configured.
inline constexpr std::string_view kEmbeddedLiveKitKey = "parlune-embedded";

// Everything the service reads at start. Command-line flags win over PARLUNE_* environment variables,
// which win over the defaults below.
struct Config {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 5080;  // 0 = any free port
    std::filesystem::path dataDir = "var";
    std::string publicOrigin;  // default "http://<listen>"
    std::string jwtSecret;     // empty until resolved: loaded from or generated into <data>/jwt-secret
    // Signs upload policies and object access links. Never a flag or variable: always loaded from or
    // generated into <data>/storage-secret when the app assembles.
    std::string storageSecret;
    std::filesystem::path clientDist;
    std::filesystem::path releasesDir;                    // desktop update feed; default <data>/releases
    std::size_t maxBodyBytes = std::size_t{1} << 20U;     // JSON requests
    std::size_t maxUploadBytes = std::size_t{25} << 20U;  // storage uploads
    // Per user: upload sessions handed out and not yet used, and the bytes of all sessions handed out in
    // one window, so no account can reserve storage without end.
    std::uint32_t maxOpenUploadSessions = 20;
    std::uint64_t uploadBytesPerWindow = std::uint64_t{2} << 30U;
    std::chrono::seconds uploadWindow{24 * 3600};
    // Uploads that no message, avatar or emoji took up within their lifetime are removed by a sweep.
    std::chrono::seconds unattachedObjectLifetime{24 * 3600};
    std::chrono::seconds storageSweepInterval{10 * 60};
    std::chrono::seconds readTimeout{30};
    std::chrono::seconds accessTokenLifetime{15 * 60};
    unsigned threads = 0;  // 0 = hardware concurrency
    // Open connections from one address, and hub connections of one user. Generous enough for many tabs
    // behind one address and for the test suites, which connect from loopback.
    std::size_t maxConnectionsPerAddress = 512;
    std::size_t maxHubConnectionsPerUser = 32;
    SignInLimits signIn;
    std::string livekitUrl;
    // With no LiveKit URL the key defaults to kEmbeddedLiveKitKey and the secret, when not given, is
    // loaded from or generated into <data>/livekit-secret as the app assembles (embedded_livekit.h).
    std::string livekitKey;
    std::string livekitSecret;
    MediaSettings media;
    // Demo data for a first start; the password is a setting so that no account has a fixed one.
    bool seedDemo = false;
    std::string demoPassword = "parlune-demo";
};

// Looks an environment variable up; injected so tests need not touch the process environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvLookup processEnvironment();

enum class ParseOutcome { run, help };
struct Parsed {
    ParseOutcome outcome = ParseOutcome::run;
    Config config;
};

// Reads flags (`--name value` or `--name=value`) and the environment. `defaultClientDist` is used when
// neither gives the web client's folder. Bad values answer a message meant for the operator.
std::expected<Parsed, std::string> parseConfig(std::span<const std::string_view> args, const EnvLookup& env,
                                               const std::filesystem::path& defaultClientDist);

std::string usageText();

}  // namespace parlune::service::config
