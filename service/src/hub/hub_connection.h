#pragma once

// One hub client on its WebSocket: the handshake, the records it sends, the frames queued for it, the
// keep-alive and the close.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <functional>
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

// The sign-in a connection was opened with. The connection lives no longer than its token and is ended
// when its session is signed out or its account banned.
struct CallerAccess {
    std::string sessionId;
    std::string token;  // checked again now and then while the connection is open
    std::optional<std::chrono::system_clock::time_point> expiresAt;  // none: the token never expires
};

// Why the sign-in of an open connection no longer holds (signed out, banned, account gone), or nothing
// while it does or when that cannot be told right now (the store failing, say).
using AccessCheck = std::function<std::optional<std::string>(const CallerAccess& access)>;

// What a connection works with; all of it outlives every connection.
struct ConnectionEnvironment {
    HubMethods& methods;
    GroupRegistry& groups;
    ConnectionTable& table;
    const HubOptions& options;
    const AccessCheck& checkAccess;  // may be empty: nothing is checked again
};

// The close message every connection gets when the service stops: clients reconnect to its successor.
SharedFrame shutdownCloseMessage();

// Sent when a connection's sign-in has ended; the client signs out when it receives it.
inline constexpr std::string_view kSignedOutEvent = "PlatformAccessRevoked";

class HubConnection : public std::enable_shared_from_this<HubConnection> {
  public:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

    // `stream` has accepted the WebSocket upgrade; its executor is the connection's strand.
    HubConnection(Stream stream, CallerContext caller, CallerAccess access,
                  ConnectionEnvironment environment);

    // Serves the connection until it ends, then takes it out of its groups. Runs on the strand.
    boost::asio::awaitable<void> run();

    // Queues a frame. Any thread; never waits for the network. A connection whose queue is full is closed.
    void send(const SharedFrame& frame);
    // Sends what is queued, then `lastFrame` (a close message), then closes the WebSocket. Any thread.
    void close(const SharedFrame& lastFrame);
    // The sign-in ended: tells the client to sign out and closes without letting it reconnect. Any thread.
    void signOut(std::string_view reason);

    [[nodiscard]] const CallerContext& caller() const { return caller_; }
    [[nodiscard]] const CallerAccess& access() const { return access_; }

  private:
    using Clock = std::chrono::steady_clock;

    static boost::asio::awaitable<void> watch(std::shared_ptr<HubConnection> self);
    // Ends the connection when its token has expired or its sign-in no longer holds; answers whether it
    // did. Schedules the next check into `wakeAt`.
    bool enforceAccess(Clock::time_point now, Clock::time_point& wakeAt);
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
    const CallerAccess access_;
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
    std::optional<Clock::time_point> expiresAt_;  // the token's expiry on this clock
    Clock::time_point nextAccessCheck_;
};

}  // namespace parlune::service::hub
