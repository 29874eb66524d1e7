#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <expected>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "app/app_context.h"
#include "config/config.h"
#include "http/access_log.h"
#include "http/dispatcher.h"
#include "http/server.h"

namespace parlune::service::app {

// The assembled service: data folder, database with its migrations applied, routes, HTTP server.
class App {
  public:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

    // Prepares the data folder (the storage secret, and the JWT secret when none is configured), opens the
    // database, applies the migrations and lets each domain register itself, in order. `accessLog` may be
    // null.
    static std::expected<std::unique_ptr<App>, std::string> create(config::Config config,
                                                                   std::span<const DomainSetup> domains,
                                                                   std::ostream* accessLog);

    App(PrivateTag /*unused*/, config::Config config, std::unique_ptr<db::Database> database,
        std::ostream* accessLog);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    std::expected<boost::asio::ip::tcp::endpoint, std::string> start();
    // Raises the shutdown signal, then stops the server gracefully. Any thread.
    void stop();
    void wait();

    [[nodiscard]] const config::Config& config() const { return config_; }
    AppContext& context() { return context_; }

  private:
    config::Config config_;
    std::unique_ptr<db::Database> database_;
    http::Router router_;
    ShutdownSignal shutdown_;
    ServiceRegistry services_;
    http::AccessLog accessLog_;
    http::Dispatcher dispatcher_;
    http::Server server_;
    AppContext context_;
};

}  // namespace parlune::service::app
