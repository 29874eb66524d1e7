/*
 * Assembles the service in a fixed sequence and takes it down again. create() prepares the data
 * folder, settles the secrets and LiveKit settings in its own copy of the configuration, opens and
 * migrates the database, and only then constructs the App and registers its routes. The first of
 * these steps to fail ends the sequence with its message and no App. Starting, stopping and
 * waiting are then passed on to the HTTP server, with the shutdown signal raised ahead of the
 * stop.
 */
#include "app/app.h"

#include <algorithm>

#include "app/frame_routes.h"
#include "config/embedded_livekit.h"
#include "config/jwt_secret.h"
#include "config/secret_file.h"
#include "db/migrations.h"

namespace parlune::service::app {
namespace {

http::ServerOptions serverOptions(const config::Config& config) {
    http::ServerOptions options;
    options.host = config.listenHost;
    options.port = config.listenPort;
    // A configured 0 becomes 1, so the server is never given zero threads.
    options.threads = std::max(1U, config.threads);
    options.maxBodyBytes = config.maxBodyBytes;
    options.readTimeout = config.readTimeout;
    options.maxConnectionsPerAddress = config.maxConnectionsPerAddress;
    return options;
}

std::expected<void, std::string> prepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // An existing folder keeps the permissions it has; only one created below is narrowed to its
    // owner.
    if (std::filesystem::is_directory(dir, ec)) return {};
    std::filesystem::create_directories(dir, ec);
    if (ec) return std::unexpected("cannot create the data folder " + dir.string() + ": " + ec.message());
    // It holds the signing secret and every account: only its owner may look inside.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return {};
}

}  // namespace

std::expected<std::unique_ptr<App>, std::string> App::create(config::Config config,
                                                             std::span<const DomainSetup> domains,
                                                             std::ostream* accessLog) {
    if (auto ok = prepareDataDir(config.dataDir); !ok) return std::unexpected(ok.error());
    if (config.jwtSecret.empty()) {
        auto secret = config::loadOrCreateJwtSecret(config.dataDir);
        if (!secret) return std::unexpected(secret.error());
        config.jwtSecret = std::move(*secret);
    }
    // A secret of its own: leaking or rotating one never affects what the other signs.
    auto storageSecret = config::loadOrCreateSecretFile(config.dataDir / "storage-secret");
    if (!storageSecret) return std::unexpected(storageSecret.error());
    config.storageSecret = std::move(*storageSecret);
    if (auto resolved = config::resolveEmbeddedLiveKit(config); !resolved)
        return std::unexpected(resolved.error());
    const auto databaseFile = config.dataDir / "parlune.db";
    // With 1 configured thread the database is still opened with 2; with 8 it gets 8.
    auto database = db::Database::open(databaseFile, std::max(2U, config.threads));
    if (!database)
        return std::unexpected("cannot open " + databaseFile.string() + ": " + database.error().message);
    if (auto applied = db::applyMigrations(**database, db::schemaMigrations()); !applied) {
        return std::unexpected("database migration failed: " + applied.error().message);
    }

    auto app = std::make_unique<App>(PrivateTag{}, std::move(config), std::move(*database), accessLog);
    // Domains run in the order of the span, after the frame's routes, so a later domain can look
    // up a service that an earlier one provided.
    registerFrameRoutes(app->context_);
    for (const auto& domain : domains) domain(app->context_);
    return app;
}

// Members are initialised in the order the header declares them. `config_` must stay ahead of the
// dispatcher and the server, which read it after the parameter has been moved from, and `context_`
// must stay last because it refers to the others and asks the server for its I/O context.
App::App(PrivateTag /*unused*/, config::Config config, std::unique_ptr<db::Database> database,
         std::ostream* accessLog)
    : config_(std::move(config)),
      database_(std::move(database)),
      accessLog_(accessLog),
      dispatcher_(
          router_,
          http::StaticFiles(config_.clientDist, http::PagePolicy(config_.publicOrigin, config_.livekitUrl)),
          http::CorsPolicy(http::CorsPolicy::defaultOrigins(config_.publicOrigin))),
      server_(serverOptions(config_), dispatcher_, accessLog_),
      context_{config_, *database_, router_, shutdown_, services_, server_.ioContext()} {}

App::~App() {
    // Both calls happen while every member still exists, so requests being finished can still use
    // the database and the router.
    stop();
    wait();
}

std::expected<boost::asio::ip::tcp::endpoint, std::string> App::start() {
    return server_.start();
}

void App::stop() {
    // Subscribers run on this thread and have returned before the server is told to stop; a
    // repeated call runs none of them again.
    shutdown_.trigger();
    server_.stop();
}

void App::wait() {
    server_.wait();
}

}  // namespace parlune::service::app
