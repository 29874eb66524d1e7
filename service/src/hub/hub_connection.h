#pragma once

// One hub client on its WebSocket: the handshake, the records it sends, the frames queued for it, the
// keep-alive and the close.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/groups.h"
#include "hub/hub_dispatch.h"
#include "hub/hub_options.h"
#include "hub/protocol.h"
#include "hub/publisher.h"

namespace parlune::service::hub {

class ConnectionTable;

// What a connection works with; all of it outlives every connection.
struct ConnectionEnvironment {
    HubMethods& methods;
    GroupRegistry& groups;
    ConnectionTable& table;
    const HubOptions& options;
};

// The close message every connection gets when the service stops: clients reconnect to its successor.
SharedFrame shutdownCloseMessage();

class HubConnection : public std::enable_shared_from_this<HubConnection> {
  public:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

    // `stream` has accepted the WebSocket upgrade; its executor is the connection's strand.
    HubConnection(Stream stream, CallerContext caller, ConnectionEnvironment environment);

    // Serves the connection until it ends, then takes it out of its groups. Runs on the strand.
    boost::asio::awaitable<void> run();

    // Queues a frame. Any thread; never waits for the network. A connection whose queue is full is closed.
    void send(const SharedFrame& frame);
    // Sends what is queued, then `lastFrame` (a close message), then closes the WebSocket. Any thread.
    void close(const SharedFrame& lastFrame);

    [[nodiscard]] const CallerContext& caller() const { return caller_; }

  private:
    using Clock = std::chrono::steady_clock;

    static boost::asio::awaitable<void> watch(std::shared_ptr<HubConnection> self);
    boost::asio::awaitable<void> readLoop();
    void handleData(std::string_view data);
    bool completeHandshake(std::string_view record);
    void handleRecord(std::string_view record);

    void beginClose(std::optional<SharedFrame> lastFrame, bool discardQueued);
    void writeNext();
    void armCloseDeadline();
    void abort();
    void finish();

    Stream stream_;
    const CallerContext caller_;
    ConnectionEnvironment environment_;
    RecordReader reader_;
    // Made when the connection starts to run, on the stream's executor.
    std::unique_ptr<boost::asio::steady_timer> watchTimer_;
    std::unique_ptr<boost::asio::steady_timer> closeTimer_;

    // Shared with other threads through send() and close().
    std::mutex mutex_;
    std::deque<SharedFrame> queue_;
    bool writerActive_ = false;  // a write is in flight or scheduled
    bool closing_ = false;       // nothing more is queued; the WebSocket closes once the queue is sent

    // Touched on the strand only.
    std::vector<SharedFrame> inFlight_;
    bool closeStarted_ = false;
    bool handshakeDone_ = false;
    bool registered_ = false;  // in the table and in the groups
    bool finished_ = false;
    Clock::time_point lastReceived_;
    Clock::time_point lastSent_;
};

}  // namespace parlune::service::hub
