#pragma once

// One participant's signalling WebSocket: binary protobuf SignalRequests in, SignalResponses out, and the
// ping timeout LiveKit's join response announces. Runs on the socket's own strand.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "livekit_rtc.pb.h"
#include "media/media_options.h"

namespace parlune::service::media {

class SignalConnection : public std::enable_shared_from_this<SignalConnection> {
  public:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

    struct Handlers {
        std::function<void(livekit::SignalRequest request)> request;
        std::function<void()> ended;  // once, however the connection ends
    };

    // `stream` has not accepted the upgrade yet: run() does.
    SignalConnection(Stream stream, SignalLimits limits);

    // Accepts the upgrade, then reads until the connection ends.
    boost::asio::awaitable<void> run(
        const boost::beast::http::request<boost::beast::http::string_body>& upgrade, Handlers handlers);

    // Queue a message; any thread. Nothing is sent once closing began.
    void send(const livekit::SignalResponse& response);
    // Sends what is queued, then `last`, then closes with 1000 (normal). Any thread.
    void close(std::optional<livekit::SignalResponse> last = std::nullopt);

  private:
    using Frame = std::shared_ptr<const std::string>;

    boost::asio::awaitable<void> readLoop(Handlers& handlers);
    void enqueue(Frame frame, bool closeAfter);
    void writeNext();
    void armPingTimeout();
    void abort();

    Stream stream_;
    SignalLimits limits_;
    std::optional<boost::asio::steady_timer> pingTimer_;
    std::chrono::steady_clock::time_point lastReceived_;
    // On the socket's strand only.
    std::deque<Frame> outgoing_;
    bool accepted_ = false;  // nothing is written before the upgrade is answered
    bool writing_ = false;
    bool closing_ = false;
    boost::beast::websocket::close_code closeCode_ = boost::beast::websocket::close_code::normal;
    bool finished_ = false;
};

}  // namespace parlune::service::media
