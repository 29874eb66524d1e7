// The listener's guards: a share of connections per address, and a pause after accepts that would keep
// failing.

#include <gtest/gtest.h>

#include <boost/asio/error.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <thread>

#include "http/accept_backoff.h"
#include "test_server.h"

namespace {

using namespace parlune::service;
using namespace std::chrono_literals;
namespace bhttp = boost::beast::http;
using boost::asio::ip::tcp;

// A keep-alive connection that has had one request answered, so the server surely counts it.
class OpenConnection {
  public:
    // Blocks until the answer has been read. The path has no route, so a 404 means the connection
    // was served, while a refused one would report 429.
    explicit OpenConnection(std::uint16_t port) : socket_(io_) {
        socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        bhttp::request<bhttp::empty_body> request{bhttp::verb::get, "/api/nothing", 11};
        request.set(bhttp::field::host, "127.0.0.1");
        request.keep_alive(true);
        bhttp::write(socket_, request);
        boost::beast::flat_buffer buffer;
        bhttp::response<bhttp::string_body> response;
        bhttp::read(socket_, buffer, response);
        status_ = response.result_int();
    }
    [[nodiscard]] unsigned status() const { return status_; }

  private:
    // The socket is built on this context, so the context must be declared first and outlive it.
    boost::asio::io_context io_;
    tcp::socket socket_;
    unsigned status_ = 0;
};

TEST(ConnectionLimitTest, AnAddressOverItsShareIsAnsweredAndRefused) {
    testkit::TempDir folder;
    auto config = testkit::TestServer::defaultConfig(folder.path() / "data");
    // With a share of two, the two connections held below use it up and the next one is over.
    config.maxConnectionsPerAddress = 2;
    testkit::TestServer server(config, {});

    // Held by pointer so that the test can close this one early, while `second` stays open to the
    // end.
    auto first = std::make_unique<OpenConnection>(server.port());
    const OpenConnection second(server.port());
    ASSERT_EQ(first->status(), 404U);
    ASSERT_EQ(second.status(), 404U);

    // The third connection gets a full HTTP answer with an error body and a retry hint instead of
    // being dropped.
    const auto refused = server.request(bhttp::verb::get, "/api/nothing");
    EXPECT_EQ(refused.status, 429U);
    EXPECT_EQ(refused.json().at("code").as_string(), "common.rate_limited");
    EXPECT_EQ(refused.header("retry-after"), "5");

    // A closed connection makes room again.
    first.reset();
    bool served = false;
    // The server notices the closed socket in its own time, so the test polls: up to 200 tries
    // with 10 ms between them, about two seconds of waiting.
    for (int i = 0; i < 200 && !served; ++i) {
        served = server.request(bhttp::verb::get, "/api/nothing").status == 404U;
        if (!served) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(served);
}

TEST(AcceptBackoffTest, PausesLongerWhileAcceptsKeepFailingForWantOfResources) {
    // These errors concern a single connection, so the next accept can follow at once and the
    // pause is zero.
    const boost::system::error_code oneConnectionOnly[] = {
        boost::asio::error::connection_aborted,
        boost::asio::error::connection_reset,
        make_error_code(boost::system::errc::protocol_error),
    };
    const boost::system::error_code exhausted[] = {
        make_error_code(boost::system::errc::too_many_files_open),
        make_error_code(boost::system::errc::too_many_files_open_in_system),
        make_error_code(boost::system::errc::no_buffer_space),
        make_error_code(boost::system::errc::not_enough_memory),
    };
    for (const auto& error : oneConnectionOnly) {
        SCOPED_TRACE(error.message());
        // A fresh object per error starts each sequence from the beginning.
        http::AcceptBackoff backoff;
        EXPECT_EQ(backoff.afterFailure(error), 0ms);
    }
    for (const auto& error : exhausted) {
        SCOPED_TRACE(error.message());
        http::AcceptBackoff backoff;
        // The pause doubles from 5 ms. After 640 ms it would be 1280 ms, but it is capped at 1000
        // ms and stays there.
        for (const auto pause : {5ms, 10ms, 20ms, 40ms, 80ms, 160ms, 320ms, 640ms, 1000ms, 1000ms}) {
            EXPECT_EQ(backoff.afterFailure(error), pause);
        }
        // One successful accept forgets the earlier failures, so the next pause is 5 ms again.
        backoff.afterSuccess();
        EXPECT_EQ(backoff.afterFailure(error), 5ms);
    }
}

}  // namespace
