#pragma once

// A real service on a free loopback port, for tests that speak HTTP and WebSocket to it.
//
//   parlune::service::testkit::TestServer server;          // fresh data folder, no domains
//   auto answer = server.request(verb::get, "/api/health");
//   EXPECT_EQ(answer.status, 200);
//
// Domains register through the same DomainSetup functions main() uses.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "config/config.h"

namespace parlune::service::testkit {

// How many files lie anywhere below `folder` (0 when it does not exist).
inline std::size_t filesUnder(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file()) ++count;
    }
    return count;
}

// A folder under the system temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parlune-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct HttpResult {
    unsigned status = 0;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;

    [[nodiscard]] boost::json::value json() const { return boost::json::parse(body); }
    [[nodiscard]] std::string header(const std::string& lowerCaseName) const {
        const auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string{} : it->second;
    }
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// A blocking WebSocket client over its own I/O context.
class WebSocketClient {
  public:
    WebSocketClient() : stream_(std::make_unique<Stream>(io_)) {}

    boost::system::error_code connect(std::uint16_t port, const std::string& target, const Headers& headers) {
        boost::system::error_code ec;
        stream_->next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
        if (ec) return ec;
        stream_->set_option(boost::beast::websocket::stream_base::decorator(
            [headers](boost::beast::websocket::request_type& request) {
                for (const auto& [name, value] : headers) request.set(name, value);
            }));
        stream_->handshake("127.0.0.1:" + std::to_string(port), target, ec);
        return ec;
    }
    boost::system::error_code send(const std::string& text) {
        boost::system::error_code ec;
        stream_->text(true);
        stream_->write(boost::asio::buffer(text), ec);
        return ec;
    }
    // The next message, or the error that ended the connection (websocket::error::closed after a close
    // frame).
    std::expected<std::string, boost::system::error_code> receive() {
        boost::beast::flat_buffer buffer;
        boost::system::error_code ec;
        stream_->read(buffer, ec);
        if (ec) return std::unexpected(ec);
        return boost::beast::buffers_to_string(buffer.data());
    }
    [[nodiscard]] boost::beast::websocket::close_reason closeReason() const { return stream_->reason(); }

  private:
    using Stream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;
    boost::asio::io_context io_;
    std::unique_ptr<Stream> stream_;
};

class TestServer {
  public:
    // A configuration for a server on a free port whose data lives in `dataDir`.
    static config::Config defaultConfig(const std::filesystem::path& dataDir) {
        config::Config config;
        config.listenHost = "127.0.0.1";
        config.listenPort = 0;
        config.dataDir = dataDir;
        config.publicOrigin = "http://127.0.0.1";
        config.clientDist = dataDir / "no-client";
        config.threads = 2;
        return config;
    }

    explicit TestServer(std::vector<app::DomainSetup> domains = {}, std::ostream* accessLog = nullptr)
        : ownData_(std::make_unique<TempDir>()) {
        launch(defaultConfig(ownData_->path() / "data"), domains, accessLog);
    }

    TestServer(config::Config config, std::vector<app::DomainSetup> domains,
               std::ostream* accessLog = nullptr) {
        launch(std::move(config), domains, accessLog);
    }

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    ~TestServer() { stop(); }

  private:
    void launch(config::Config config, const std::vector<app::DomainSetup>& domains,
                std::ostream* accessLog) {
        auto created = app::App::create(std::move(config), domains, accessLog);
        if (!created) throw std::runtime_error("the test server did not start: " + created.error());
        app_ = std::move(*created);
        auto bound = app_->start();
        if (!bound) throw std::runtime_error("the test server did not listen: " + bound.error());
        port_ = bound->port();
    }

  public:
    void stop() {
        if (!app_) return;
        app_->stop();
        app_->wait();
        app_.reset();
    }

    [[nodiscard]] std::uint16_t port() const { return port_; }
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    app::App& app() { return *app_; }

    // One request on a fresh connection. `target` is sent exactly as given, so tests can send paths a
    // browser would normalise. `from` is the loopback address the request comes from (any of 127.0.0.0/8),
    // for tests of what the service keeps per client address.
    [[nodiscard]] HttpResult request(boost::beast::http::verb method, const std::string& target,
                                     const std::string& body = {}, const Headers& headers = {},
                                     const std::string& from = "127.0.0.1") const {
        namespace bhttp = boost::beast::http;
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket socket(io);
        socket.open(boost::asio::ip::tcp::v4());
        socket.bind({boost::asio::ip::make_address(from), 0});
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port_});
        bhttp::request<bhttp::string_body> message{method, target, 11};
        message.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port_));
        bool typed = false;
        for (const auto& [name, value] : headers) {
            message.set(name, value);
            typed = typed || boost::beast::iequals(name, "Content-Type");
        }
        if (!body.empty() && !typed) message.set(bhttp::field::content_type, "application/json");
        message.body() = body;
        message.prepare_payload();
        bhttp::write(socket, message);

        boost::beast::flat_buffer buffer;
        bhttp::response_parser<bhttp::string_body> parser;
        parser.body_limit(boost::none);
        parser.skip(method == bhttp::verb::head);
        bhttp::read(socket, buffer, parser);
        HttpResult result;
        result.status = parser.get().result_int();
        for (const auto& field : parser.get()) {
            std::string name(field.name_string());
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto [it, inserted] = result.headers.emplace(name, std::string(field.value()));
            if (!inserted) it->second += ", " + std::string(field.value());
        }
        result.body = parser.get().body();
        return result;
    }

    [[nodiscard]] std::unique_ptr<WebSocketClient> connectWebSocket(const std::string& target,
                                                                    const Headers& headers = {}) const {
        auto client = std::make_unique<WebSocketClient>();
        if (auto ec = client->connect(port_, target, headers)) {
            ADD_FAILURE() << "WebSocket connect to " << target << " failed: " << ec.message();
            return nullptr;
        }
        return client;
    }

  private:
    std::unique_ptr<TempDir> ownData_;  // only when the caller gave no data folder
    std::unique_ptr<app::App> app_;
    std::uint16_t port_ = 0;
};

// Arranges what no route writes: runs `text` on the server's own database with `values` bound to
// ?1, ?2... and answers the last inserted row id. A failure fails the test.
template <typename... Values>
std::int64_t runSql(TestServer& server, std::string_view text, const Values&... values) {
    auto lease = server.app().context().database.lease();
    auto statement = lease->prepare(text);
    if (!statement) {
        ADD_FAILURE() << text << ": " << statement.error().message;
        return 0;
    }
    int index = 0;
    (statement->bind(++index, values), ...);
    if (auto ok = statement->run(); !ok) ADD_FAILURE() << text << ": " << ok.error().message;
    return lease->lastInsertRowId();
}

}  // namespace parlune::service::testkit
