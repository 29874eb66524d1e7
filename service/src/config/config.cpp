/*
 * Builds the service's settings from defaults, environment variables and command-line flags.
 * kOptions ties the flag and the variable of a setting to one Key, and both sources go through
 * apply, so they obey the same checks and differ only in the name their error messages carry.
 * parseConfig runs the environment first and the flags second, which is what lets a flag win, and
 * only then fills in values derived from other settings. Failures travel as text in std::expected;
 * the first one ends the parse, and no partial configuration comes back with it.
 */
#include "config/config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace parlune::service::config {
namespace {

// Links a row of kOptions to its case in apply. A new setting needs an enumerator, a row, a case
// and an entry in usageText.
enum class Key {
    listen,
    data,
    publicOrigin,
    jwtSecret,
    clientDist,
    releases,
    maxBodyBytes,
    maxUploadBytes,
    maxOpenUploadSessions,
    uploadBytesPerWindow,
    uploadWindowSeconds,
    unattachedObjectLifetimeSeconds,
    storageSweepIntervalSeconds,
    readTimeoutSeconds,
    accessTokenLifetimeSeconds,
    threads,
    maxConnectionsPerAddress,
    maxHubConnectionsPerUser,
    loginFailuresPerAccount,
    loginFailuresPerAddress,
    registrationsPerAddress,
    passwordThreads,
    passwordQueue,
    livekitUrl,
    livekitKey,
    livekitSecret,
    mediaJanus,
    mediaIceInterfaces,
    mediaRtpPorts,
    seedDemo,
    demoPassword,
};

// One setting under its two names. The name that was used is handed to apply as `source`, so an
// error points at what the user typed or exported.
struct Option {
    std::string_view flag;
    std::string_view env;
    Key key;
    bool isSwitch = false;  // a flag without a value means "1"
};

// The environment pass walks this table from top to bottom. The keys write separate fields of
// Config, so the order does not change the result; it only decides which of several bad variables
// is reported.
constexpr Option kOptions[] = {
    {"--listen", "PARLUNE_LISTEN", Key::listen},
    {"--data", "PARLUNE_DATA", Key::data},
    {"--public-origin", "PARLUNE_PUBLIC_ORIGIN", Key::publicOrigin},
    {"--jwt-secret", "PARLUNE_JWT_SECRET", Key::jwtSecret},
    {"--client-dist", "PARLUNE_CLIENT_DIST", Key::clientDist},
    {"--releases", "PARLUNE_RELEASES", Key::releases},
    {"--max-body-bytes", "PARLUNE_MAX_BODY_BYTES", Key::maxBodyBytes},
    {"--max-upload-bytes", "PARLUNE_MAX_UPLOAD_BYTES", Key::maxUploadBytes},
    {"--max-open-upload-sessions", "PARLUNE_MAX_OPEN_UPLOAD_SESSIONS", Key::maxOpenUploadSessions},
    {"--upload-bytes-per-window", "PARLUNE_UPLOAD_BYTES_PER_WINDOW", Key::uploadBytesPerWindow},
    {"--upload-window-seconds", "PARLUNE_UPLOAD_WINDOW_SECONDS", Key::uploadWindowSeconds},
    {"--unattached-object-lifetime-seconds", "PARLUNE_UNATTACHED_OBJECT_LIFETIME_SECONDS",
     Key::unattachedObjectLifetimeSeconds},
    {"--storage-sweep-interval-seconds", "PARLUNE_STORAGE_SWEEP_INTERVAL_SECONDS",
     Key::storageSweepIntervalSeconds},
    {"--read-timeout-seconds", "PARLUNE_READ_TIMEOUT_SECONDS", Key::readTimeoutSeconds},
    {"--access-token-lifetime-seconds", "PARLUNE_ACCESS_TOKEN_LIFETIME_SECONDS",
     Key::accessTokenLifetimeSeconds},
    {"--threads", "PARLUNE_THREADS", Key::threads},
    {"--max-connections-per-address", "PARLUNE_MAX_CONNECTIONS_PER_ADDRESS", Key::maxConnectionsPerAddress},
    {"--max-hub-connections-per-user", "PARLUNE_MAX_HUB_CONNECTIONS_PER_USER", Key::maxHubConnectionsPerUser},
    {"--login-failures-per-account", "PARLUNE_LOGIN_FAILURES_PER_ACCOUNT", Key::loginFailuresPerAccount},
    {"--login-failures-per-address", "PARLUNE_LOGIN_FAILURES_PER_ADDRESS", Key::loginFailuresPerAddress},
    {"--registrations-per-address", "PARLUNE_REGISTRATIONS_PER_ADDRESS", Key::registrationsPerAddress},
    {"--password-threads", "PARLUNE_PASSWORD_THREADS", Key::passwordThreads},
    {"--password-queue", "PARLUNE_PASSWORD_QUEUE", Key::passwordQueue},
    {"--livekit-url", "PARLUNE_LIVEKIT_URL", Key::livekitUrl},
    {"--livekit-key", "PARLUNE_LIVEKIT_KEY", Key::livekitKey},
    {"--livekit-secret", "PARLUNE_LIVEKIT_SECRET", Key::livekitSecret},
    {"--media-janus", "PARLUNE_MEDIA_JANUS", Key::mediaJanus},
    {"--media-ice-interfaces", "PARLUNE_MEDIA_ICE_INTERFACES", Key::mediaIceInterfaces},
    {"--media-rtp-ports", "PARLUNE_MEDIA_RTP_PORTS", Key::mediaRtpPorts},
    {"--seed-demo", "PARLUNE_SEED_DEMO", Key::seedDemo, true},
    {"--demo-password", "PARLUNE_DEMO_PASSWORD", Key::demoPassword},
};

// Matches the whole flag, case included; abbreviations are not recognised. The pointer refers to
// the static table and stays valid for the life of the program, and nullptr means an unknown flag.
const Option* findFlag(std::string_view flag) {
    for (const auto& option : kOptions) {
        if (option.flag == flag) return &option;
    }
    return nullptr;
}

// Accepts decimal digits only, with both bounds included. std::from_chars skips no blanks and
// takes no leading plus sign, and the ptr != end test refuses trailing text, so "30s" fails
// although 30 was read. A value too big for Number is reported through ec: "70000" as a 16-bit
// port fails there and does not wrap around to 4464.
template <typename Number>
std::expected<Number, std::string> parseNumber(std::string_view source, std::string_view value, Number min,
                                               Number max) {
    Number parsed{};
    const auto* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    if (value.empty() || ec != std::errc{} || ptr != end || parsed < min || parsed > max) {
        return std::unexpected(std::string(source) + ": expected a whole number from " + std::to_string(min) +
                               " to " + std::to_string(max) + ", got \"" + std::string(value) + "\"");
    }
    return parsed;
}

// Splits HOST:PORT at the last colon, because an IPv6 host contains colons itself. "[::1]:5080"
// gives the host "::1" and the port 5080. An empty host, as in ":5080", is refused.
std::expected<void, std::string> parseListen(std::string_view source, std::string_view value,
                                             Config& config) {
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::unexpected(std::string(source) + ": expected HOST:PORT, got \"" + std::string(value) +
                               "\"");
    }
    auto host = value.substr(0, colon);
    // The host is kept without brackets; parseConfig puts them back when it builds a URL from it.
    // The size test leaves a bare "[]" as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Zero is allowed here, since it asks for any free port.
    auto port = parseNumber<std::uint16_t>(source, value.substr(colon + 1), 0, 65535);
    if (!port) return std::unexpected(port.error());
    // Written only once both halves are known to be good, so a bad port leaves the earlier host
    // and port in place.
    config.listenHost = std::string(host);
    config.listenPort = *port;
    return {};
}

// Stores the origin exactly as given. A slash after the host is refused, even a single trailing
// one, so a path such as /media can be appended without doubling it.
std::expected<void, std::string> parseOrigin(std::string_view source, std::string_view value,
                                             Config& config) {
    const bool schemeOk = value.starts_with("http://") || value.starts_with("https://");
    const auto rest = value.substr(value.find("://") + 3);
    if (!schemeOk || rest.empty() || rest.find('/') != std::string_view::npos) {
        return std::unexpected(std::string(source) +
                               ": expected an origin such as https://chat.example.com (no path), got \"" +
                               std::string(value) + "\"");
    }
    config.publicOrigin = std::string(value);
    return {};
}

// Interface names or addresses, comma-separated: they end up inside a quoted Janus setting.
std::expected<void, std::string> parseIceInterfaces(std::string_view source, std::string_view value,
                                                    Config& config) {
    // An allow-list: quotes, backslashes, blanks and line breaks are left out, so a value cannot
    // end the quoted setting early. Widening the list needs that in mind. The cast matters because
    // std::isalnum is undefined for negative char values.
    const bool plain = std::ranges::all_of(value, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view(".:-_,*").contains(c);
    });
    if (!plain) {
        return std::unexpected(std::string(source) +
                               ": expected interface names or addresses separated by "
                               "commas, such as eth0,wlan0, got \"" +
                               std::string(value) + "\"");
    }
    // An empty value passes the test above, as all_of is true for an empty range, and so clears a
    // list set earlier.
    config.media.iceInterfaces = std::string(value);
    return {};
}

// Reads MIN-MAX, split at the first dash. In "20000-30000-40000" the second half is "30000-40000",
// which parseNumber refuses because of the text after the number.
std::expected<void, std::string> parsePortRange(std::string_view source, std::string_view value,
                                                Config& config) {
    const auto dash = value.find('-');
    // One message for every way the range can be wrong; it states the whole rule, so the more
    // specific errors of parseNumber are dropped.
    const auto bad = [&] {
        return std::unexpected(std::string(source) +
                               ": expected MIN-MAX with 1024 <= MIN < MAX <= 65535, got \"" +
                               std::string(value) + "\"");
    };
    if (dash == std::string_view::npos) return bad();
    auto min = parseNumber<std::uint16_t>(source, value.substr(0, dash), 1024, 65535);
    auto max = parseNumber<std::uint16_t>(source, value.substr(dash + 1), 1024, 65535);
    // The order of the tests counts: the two results may be dereferenced only after both are known
    // to hold a number. Equal ports are refused as well.
    if (!min || !max || *min >= *max) return bad();
    config.media.rtpPortMin = *min;
    config.media.rtpPortMax = *max;
    return {};
}

// Checks one value and stores it in the field or fields of its key. On failure the config keeps
// what it had. Since the function runs again for a flag that repeats a variable or an earlier
// flag, a case must overwrite and not append.
std::expected<void, std::string> apply(const Option& option, std::string_view source, std::string_view value,
                                       Config& config) {
    // For paths, where an empty string would otherwise be stored as an empty
    // std::filesystem::path.
    auto nonEmpty = [&]() -> std::expected<void, std::string> {
        if (value.empty()) return std::unexpected(std::string(source) + ": must not be empty");
        return {};
    };
    // Number is deduced from the target and both bounds together, so the three must have exactly
    // the same type; hence bounds such as 0U or std::size_t{1} at the calls. Duration fields hold
    // no plain number, so their cases call parseNumber themselves and wrap the result.
    auto setNumber = [&]<typename Number>(Number& target, Number min,
                                          Number max) -> std::expected<void, std::string> {
        auto number = parseNumber<Number>(source, value, min, max);
        if (!number) return std::unexpected(number.error());
        target = *number;
        return {};
    };
    switch (option.key) {
        case Key::listen:
            return parseListen(source, value, config);
        case Key::data:
            // The `ok` declared in the if lives only for that statement, so several cases can
            // reuse the name without braces.
            if (auto ok = nonEmpty(); !ok) return ok;
            config.dataDir = std::filesystem::path(value);
            return {};
        case Key::publicOrigin:
            return parseOrigin(source, value, config);
        case Key::jwtSecret:
            // Counted in bytes, not in visible characters. The message leaves out the rejected
            // value, unlike most others here, so that a secret does not end up in the output; keep
            // it that way.
            if (value.size() < 32)
                return std::unexpected(std::string(source) + ": must be at least 32 characters");
            config.jwtSecret = std::string(value);
            return {};
        case Key::clientDist:
            if (auto ok = nonEmpty(); !ok) return ok;
            config.clientDist = std::filesystem::path(value);
            return {};
        case Key::releases:
            // An empty folder is how parseConfig recognises that none was given, so an explicit
            // empty value is an error and not a request for the default.
            if (auto ok = nonEmpty(); !ok) return ok;
            config.releasesDir = std::filesystem::path(value);
            return {};
        case Key::maxBodyBytes: {
            // From 1 KiB to 1 GiB. The shift is done on a std::size_t, not on an int.
            auto bytes = parseNumber<std::size_t>(source, value, 1024, std::size_t{1} << 30U);
            if (!bytes) return std::unexpected(bytes.error());
            config.maxBodyBytes = *bytes;
            return {};
        }
        case Key::maxUploadBytes: {
            // The upper bound is 16 GiB, which does not fit into 32 bits, so this line relies on a
            // 64-bit std::size_t.
            auto bytes = parseNumber<std::size_t>(source, value, 1024, std::size_t{1} << 34U);
            if (!bytes) return std::unexpected(bytes.error());
            config.maxUploadBytes = *bytes;
            return {};
        }
        case Key::maxOpenUploadSessions:
            return setNumber(config.maxOpenUploadSessions, std::uint32_t{1}, std::uint32_t{10'000});
        case Key::uploadBytesPerWindow:
            // From 1 MiB to 16 TiB per window.
            return setNumber(config.uploadBytesPerWindow, std::uint64_t{1} << 20U, std::uint64_t{1} << 44U);
        case Key::uploadWindowSeconds: {
            // From one minute to 30 days, which is 2,592,000 seconds and fits easily into an
            // unsigned.
            auto seconds = parseNumber<unsigned>(source, value, 60, 30 * 24 * 3600);
            if (!seconds) return std::unexpected(seconds.error());
            config.uploadWindow = std::chrono::seconds(*seconds);
            return {};
        }
        case Key::unattachedObjectLifetimeSeconds: {
            // Below ten minutes a file could vanish while its message is still being written.
            auto seconds = parseNumber<unsigned>(source, value, 600, 365 * 24 * 3600);
            if (!seconds) return std::unexpected(seconds.error());
            config.unattachedObjectLifetime = std::chrono::seconds(*seconds);
            return {};
        }
        case Key::storageSweepIntervalSeconds: {
            // At least one second, so the interval can never be zero; at most a day.
            auto seconds = parseNumber<unsigned>(source, value, 1, 24 * 3600);
            if (!seconds) return std::unexpected(seconds.error());
            config.storageSweepInterval = std::chrono::seconds(*seconds);
            return {};
        }
        case Key::readTimeoutSeconds: {
            auto seconds = parseNumber<unsigned>(source, value, 1, 3600);
            if (!seconds) return std::unexpected(seconds.error());
            config.readTimeout = std::chrono::seconds(*seconds);
            return {};
        }
        case Key::accessTokenLifetimeSeconds: {
            // From half a minute to one day, the range that usageText promises; change both
            // together.
            auto seconds = parseNumber<unsigned>(source, value, 30, 24 * 3600);
            if (!seconds) return std::unexpected(seconds.error());
            config.accessTokenLifetime = std::chrono::seconds(*seconds);
            return {};
        }
        case Key::threads: {
            // Zero is refused here because parseConfig reads it as "not set" and then picks the
            // number itself.
            auto threads = parseNumber<unsigned>(source, value, 1, 256);
            if (!threads) return std::unexpected(threads.error());
            config.threads = *threads;
            return {};
        }
        case Key::maxConnectionsPerAddress:
            return setNumber(config.maxConnectionsPerAddress, std::size_t{1}, std::size_t{1'000'000});
        case Key::maxHubConnectionsPerUser:
            return setNumber(config.maxHubConnectionsPerUser, std::size_t{1}, std::size_t{10'000});
        case Key::loginFailuresPerAccount:
            // Zero is a valid choice for this limit and the next two: it switches the limit off.
            return setNumber(config.signIn.failuresPerAccount, 0U, 1'000'000U);
        case Key::loginFailuresPerAddress:
            return setNumber(config.signIn.failuresPerAddress, 0U, 1'000'000U);
        case Key::registrationsPerAddress:
            return setNumber(config.signIn.registrationsPerAddress, 0U, 1'000'000U);
        case Key::passwordThreads:
            // At least one, as password work needs a thread to run on. The queue below may be
            // zero.
            return setNumber(config.signIn.passwordThreads, 1U, 64U);
        case Key::passwordQueue:
            return setNumber(config.signIn.passwordQueue, std::size_t{0}, std::size_t{10'000});
        case Key::livekitUrl:
            // The three LiveKit values are stored unchecked, and empty strings are accepted.
            config.livekitUrl = std::string(value);
            return {};
        case Key::livekitKey:
            config.livekitKey = std::string(value);
            return {};
        case Key::livekitSecret:
            config.livekitSecret = std::string(value);
            return {};
        case Key::mediaJanus:
            if (auto ok = nonEmpty(); !ok) return ok;
            config.media.janusBinary = std::filesystem::path(value);
            return {};
        case Key::mediaIceInterfaces:
            return parseIceInterfaces(source, value, config);
        case Key::mediaRtpPorts:
            return parsePortRange(source, value, config);
        case Key::seedDemo:
            // Strictly "0" or "1"; words such as "true" or "yes" are refused. The "0" lets
            // --seed-demo=0 override a variable that is set to 1.
            if (value != "0" && value != "1") {
                return std::unexpected(std::string(source) + ": expected 1 or 0, got \"" +
                                       std::string(value) + "\"");
            }
            config.seedDemo = value == "1";
            return {};
        case Key::demoPassword:
            // As with the signing secret, the rejected password is not repeated in the message.
            if (value.size() < 8)
                return std::unexpected(std::string(source) + ": must be at least 8 characters");
            config.demoPassword = std::string(value);
            return {};
    }
    // Reached only by a key without a case above; its value would be accepted and have no effect.
    return {};
}

}  // namespace

// Wraps the process environment in a function, so parseConfig does not depend on it and can be
// given another lookup. The name is copied into a std::string because getenv needs a terminating
// NUL, which a string_view does not promise.
EnvLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): read once at start, before any thread exists.
        const char* value = std::getenv(std::string(name).c_str());
        // Unset and empty stay apart: a variable that is set to nothing returns an empty string,
        // which apply then checks like any other value. An empty PARLUNE_DATA is therefore an
        // error, not the default.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

// The arguments are options only; a program name in `args` would be reported as an unknown option.
// They are read from left to right, so the last of several equal flags wins.
std::expected<Parsed, std::string> parseConfig(std::span<const std::string_view> args, const EnvLookup& env,
                                               const std::filesystem::path& defaultClientDist) {
    Parsed parsed;
    Config& config = parsed.config;
    // Set before both passes, so that a variable or a flag can replace it.
    config.clientDist = defaultClientDist;

    // A malformed variable ends the parse here, before any argument is looked at, even if a flag
    // would have replaced its value.
    for (const auto& option : kOptions) {
        if (auto value = env(option.env)) {
            if (auto ok = apply(option, option.env, *value, config); !ok) return std::unexpected(ok.error());
        }
    }

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Stops at once: later arguments are not checked and the derived settings below are not
        // filled in, so with this outcome the config is not ready for use.
        if (arg == "--help" || arg == "-h") {
            parsed.outcome = ParseOutcome::help;
            return parsed;
        }
        std::string_view flag = arg;
        std::optional<std::string_view> value;
        // Only the first '=' separates, so a secret may contain more of them: "--jwt-secret=a=b"
        // has the value "a=b". "--data=" carries an empty value, which differs from none and does
        // not take the next argument.
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const Option* option = findFlag(flag);
        if (option == nullptr)
            return std::unexpected("unknown option \"" + std::string(flag) + "\" (see --help)");
        // A switch never takes the next argument. In "--seed-demo 0" the 0 is read as an option of
        // its own and refused; the form with '=' is needed to turn it off.
        if (!value && option->isSwitch) value = "1";
        if (!value) {
            if (i + 1 >= args.size()) return std::unexpected(std::string(flag) + ": missing value");
            // Advancing i consumes the value, so the loop does not look at it as a flag. It is
            // taken whatever it looks like, even when it starts with dashes.
            value = args[++i];
        }
        if (auto ok = apply(*option, flag, *value, config); !ok) return std::unexpected(ok.error());
    }

    // The derived values have to wait until both passes are over, since they depend on the final
    // host, port and data folder. That way --data works the same before or after other flags.
    if (config.publicOrigin.empty()) {
        const bool v6 = config.listenHost.find(':') != std::string::npos;
        config.publicOrigin = "http://" + (v6 ? "[" + config.listenHost + "]" : config.listenHost) + ":" +
                              std::to_string(config.listenPort);
    }
    if (config.releasesDir.empty()) config.releasesDir = config.dataDir / "releases";
    // hardware_concurrency may return 0 when the number is unknown; max keeps at least one thread.
    if (config.threads == 0) config.threads = std::max(1U, std::thread::hardware_concurrency());
    return parsed;
}

// The defaults and ranges are plain text, not taken from Config or apply, so a change there has to
// be repeated here. The raw string ends at the first closing parenthesis followed directly by a
// double quote, so the text itself must not contain that pair.
std::string usageText() {
    return R"(Usage: parlune-service [options]

Every option can also be given as the environment variable in brackets; a flag wins.
  --listen HOST:PORT          address to listen on, port 0 = any free port [PARLUNE_LISTEN]
                              (default 127.0.0.1:5080)
  --data DIR                  data folder: database, objects, the signing secrets, the embedded
                              media's Janus configuration [PARLUNE_DATA]
                              (default ./var)
  --public-origin ORIGIN      origin the service is reached at [PARLUNE_PUBLIC_ORIGIN]
                              (default http://<listen>)
  --jwt-secret SECRET         access-token signing secret, at least 32 characters [PARLUNE_JWT_SECRET]
                              (default: generated once into <data>/jwt-secret; prefer the variable,
                              a flag is visible to other local users)
  --client-dist DIR           built web client served at / [PARLUNE_CLIENT_DIST]
                              (default <repo>/client/dist next to the build folder)
  --releases DIR              desktop releases served at /downloads/desktop/: latest.json and the
                              packages it names [PARLUNE_RELEASES] (default <data>/releases)
  --max-body-bytes N          largest request body [PARLUNE_MAX_BODY_BYTES] (default 1048576)
  --max-upload-bytes N        largest stored upload [PARLUNE_MAX_UPLOAD_BYTES] (default 26214400)
  --max-open-upload-sessions N
                              upload sessions one account may hold unused at once
                              [PARLUNE_MAX_OPEN_UPLOAD_SESSIONS] (default 20)
  --upload-bytes-per-window N bytes one account may announce for upload in one window
                              [PARLUNE_UPLOAD_BYTES_PER_WINDOW] (default 2147483648)
  --upload-window-seconds N   that window [PARLUNE_UPLOAD_WINDOW_SECONDS] (default 86400)
  --unattached-object-lifetime-seconds N
                              how long an upload may wait to be attached to a message, avatar or
                              emoji before it is removed, at least 600
                              [PARLUNE_UNATTACHED_OBJECT_LIFETIME_SECONDS] (default 86400)
  --storage-sweep-interval-seconds N
                              how often such uploads are looked for
                              [PARLUNE_STORAGE_SWEEP_INTERVAL_SECONDS] (default 600)
  --read-timeout-seconds N    time allowed to send a request [PARLUNE_READ_TIMEOUT_SECONDS] (default 30)
  --access-token-lifetime-seconds N
                              lifetime of access tokens, 30 to 86400
                              [PARLUNE_ACCESS_TOKEN_LIFETIME_SECONDS] (default 900)
  --threads N                 I/O threads [PARLUNE_THREADS] (default: hardware concurrency)
  --max-connections-per-address N
                              open connections from one address, WebSockets included; more are
                              answered 429 [PARLUNE_MAX_CONNECTIONS_PER_ADDRESS] (default 512)
  --max-hub-connections-per-user N
                              hub connections one account may hold, and negotiate at once, over all
                              its tabs and devices [PARLUNE_MAX_HUB_CONNECTIONS_PER_USER] (default 32)
  --login-failures-per-account N
                              wrong passwords for one account from one address in 15 minutes
                              before its sign-ins from there wait [PARLUNE_LOGIN_FAILURES_PER_ACCOUNT]
                              (default 5; 0 = no limit)
  --login-failures-per-address N
                              wrong passwords from one address in 15 minutes, for any accounts,
                              before its sign-ins wait [PARLUNE_LOGIN_FAILURES_PER_ADDRESS]
                              (default 30; 0 = no limit)
  --registrations-per-address N
                              new accounts from one address in an hour
                              [PARLUNE_REGISTRATIONS_PER_ADDRESS] (default 30; 0 = no limit)
  --password-threads N        threads that hash and check passwords [PARLUNE_PASSWORD_THREADS]
                              (default 2)
  --password-queue N          sign-ins and sign-ups that may wait for those threads before more are
                              refused at once [PARLUNE_PASSWORD_QUEUE] (default 16)
  --livekit-url URL           LiveKit server [PARLUNE_LIVEKIT_URL] (default: none, the service's
                              embedded media at <public origin>/media, carried by Janus)
  --livekit-key KEY           LiveKit API key [PARLUNE_LIVEKIT_KEY]
                              (default without a URL: parlune-embedded)
  --livekit-secret SECRET     LiveKit API secret [PARLUNE_LIVEKIT_SECRET]
                              (default without a URL: generated once into <data>/livekit-secret)
  --media-janus PATH          the Janus binary the embedded media runs [PARLUNE_MEDIA_JANUS]
                              (default /usr/bin/janus)
  --media-ice-interfaces LIST network interfaces or addresses Janus offers media on, comma-separated
                              [PARLUNE_MEDIA_ICE_INTERFACES] (default: all)
  --media-rtp-ports MIN-MAX   UDP ports Janus's media uses [PARLUNE_MEDIA_RTP_PORTS]
                              (default 20000-40000)
  --seed-demo                 fill an empty store with demo accounts and a server, and print them
                              [PARLUNE_SEED_DEMO=1]
  --demo-password PASSWORD    password of the demo accounts [PARLUNE_DEMO_PASSWORD]
                              (default parlune-demo)
  --help                      this text
)";
}

}  // namespace parlune::service::config
