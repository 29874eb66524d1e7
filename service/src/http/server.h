#pragma once

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/access_log.h"
#include "http/connection_registry.h"
#include "http/dispatcher.h"

namespace parlune::service::http {

// Room for many tabs and devices behind one address, or a test suite on loopback.
inline constexpr std::size_t kDefaultMaxConnectionsPerAddress = 512;

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    unsigned threads = 1;
    std::size_t maxBodyBytes = std::size_t{1} << 20U;
    std::chrono::seconds readTimeout{30};
    // How long in-flight requests and upgraded connections get to finish once shutdown starts.
    std::chrono::seconds drainTimeout{10};
    // Open connections one remote address may hold, WebSockets included; more are answered 429 and closed.
    std::size_t maxConnectionsPerAddress = kDefaultMaxConnectionsPerAddress;
};

// HTTP/1.1 with keep-alive on a pool of threads; one coroutine per connection, each on its own strand.
class Server {
  public:
    Server(ServerOptions options, const Dispatcher& dispatcher, AccessLog& accessLog);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    // Binds, listens and starts the threads; answers the bound address (the real port when 0 was asked).
    std::expected<boost::asio::ip::tcp::endpoint, std::string> start();
    // Graceful: stops accepting, closes idle connections, lets busy ones finish. Any thread, repeatable.
    void stop();
    // Blocks until every thread has returned.
    void wait();

    boost::asio::io_context& ioContext() { return ioContext_; }

  private:
    boost::asio::awaitable<void> acceptLoop();
    boost::asio::awaitable<void> session(boost::asio::ip::tcp::socket socket);
    void connectionClosed(std::uint64_t id);

    ServerOptions options_;
    const Dispatcher& dispatcher_;
    AccessLog& accessLog_;
    boost::asio::io_context ioContext_;
    boost::asio::strand<boost::asio::io_context::executor_type> control_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer drainTimer_;
    boost::asio::steady_timer acceptPause_;  // the listener's back-off after failed accepts
    ConnectionRegistry connections_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace parlune::service::http
