#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>

#include "app/service_registry.h"
#include "app/shutdown_signal.h"
#include "config/config.h"
#include "db/database.h"
#include "http/router.h"

namespace parlune::service::app {

// What each domain gets to register itself: no global state lives anywhere else.
struct AppContext {
    const config::Config& config;
    db::Database& database;
    http::Router& router;
    ShutdownSignal& shutdown;
    ServiceRegistry& services;
    // The server's I/O context, for timers and work that must run beside the connections.
    boost::asio::io_context& io;
};

// Each domain exposes `void registerRoutes(AppContext&)`; main lists them in order.
using DomainSetup = std::function<void(AppContext&)>;

}  // namespace parlune::service::app
