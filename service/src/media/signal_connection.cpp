/*
 * Drives one WebSocket from the upgrade to its end, with reading, writing and the ping timeout
 * sharing state on the socket's executor. run accepts, starts the timer and stays in readLoop;
 * when that returns, it cleans up and reports the end. Messages to send are posted to the executor
 * and queued, and writeNext sends them one by one. Failed writes and timeouts only close the
 * socket, which makes the pending read fail and so leads back to run.
 */
#include "media/signal_connection.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <utility>

namespace parlune::service::media {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::as_tuple;
using asio::use_awaitable;

SignalConnection::SignalConnection(Stream stream, SignalLimits limits)
    : stream_(std::move(stream)), limits_(limits) {
    stream_.read_message_max(limits_.maxMessageBytes);
    // The ping timeout decides when a quiet client is gone; Beast only bounds the handshakes.
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.idle_timeout = websocket::stream_base::none();
    stream_.set_option(timeouts);
    stream_.auto_fragment(false);
}

// self keeps the object alive while the coroutine is suspended. The request is taken by reference
// and must live until the accept completes. Despite its name, accepted is an error code, so
// !accepted means success.
asio::awaitable<void> SignalConnection::run(const beast::http::request<beast::http::string_body>& upgrade,
                                            Handlers handlers) {
    auto self = shared_from_this();
    auto [accepted] = co_await stream_.async_accept(upgrade, as_tuple(use_awaitable));
    if (!accepted) {
        accepted_ = true;
        // Sends what was queued, or starts a close that was asked for, while the upgrade was still
        // unanswered; enqueue only stores such work.
        if (!outgoing_.empty() || closing_) writeNext();
        pingTimer_.emplace(stream_.get_executor());
        lastReceived_ = std::chrono::steady_clock::now();
        armPingTimeout();
        co_await readLoop(handlers);
    }
    // Set before the cleanup so that posted sends and a timer handler already on its way do
    // nothing. A failed accept also comes through here, without a timer.
    finished_ = true;
    if (pingTimer_) pingTimer_->cancel();
    abort();
    if (handlers.ended) handlers.ended();
}

asio::awaitable<void> SignalConnection::readLoop(Handlers& handlers) {
    beast::flat_buffer buffer;
    while (true) {
        auto [error, bytes] = co_await stream_.async_read(buffer, as_tuple(use_awaitable));
        if (error) co_return;  // closed, reset, or over the size limit (Beast has answered 1009)
        // Only complete messages count as a sign of life; WebSocket control frames do not finish
        // this read.
        lastReceived_ = std::chrono::steady_clock::now();
        livekit::SignalRequest request;
        const auto data = buffer.cdata();
        const bool parsed =
            stream_.got_binary() && request.ParseFromArray(data.data(), static_cast<int>(data.size()));
        buffer.consume(buffer.size());
        if (!parsed && !closing_) {
            // Not LiveKit's protocol: nothing useful can follow. Reading goes on until the close completes.
            closing_ = true;
            closeCode_ = websocket::close_code::bad_payload;
            // If a write is running, its handler calls writeNext again, and the close follows once
            // the queue is empty.
            if (!writing_) writeNext();
            continue;
        }
        if (!closing_ && handlers.request) handlers.request(std::move(request));
    }
}

void SignalConnection::send(const livekit::SignalResponse& response) {
    enqueue(std::make_shared<const std::string>(response.SerializeAsString()), false);
}

void SignalConnection::close(std::optional<livekit::SignalResponse> last) {
    enqueue(last ? std::make_shared<const std::string>(last->SerializeAsString()) : nullptr, true);
}

void SignalConnection::enqueue(Frame frame, bool closeAfter) {
    // Posting keeps the queue and flags on one executor whichever thread calls. The frame goes in
    // before closing_ is set, so a last message is still sent; a second close or a later send is
    // dropped.
    asio::post(stream_.get_executor(), [self = shared_from_this(), frame = std::move(frame), closeAfter] {
        if (self->closing_ || self->finished_) return;
        if (frame) self->outgoing_.push_back(frame);
        self->closing_ = closeAfter;
        if (self->accepted_ && !self->writing_) self->writeNext();
    });
}

void SignalConnection::writeNext() {
    if (finished_) return;
    if (outgoing_.empty()) {
        writing_ = false;
        if (closing_) {
            // Leaving the flag set keeps enqueue and readLoop from calling writeNext again, so
            // async_close starts once.
            writing_ = true;  // nothing more is written
            stream_.async_close(closeCode_, [self = shared_from_this()](beast::error_code) {});
        }
        return;
    }
    writing_ = true;
    stream_.binary(true);
    // Beast allows one write at a time, and the buffer only refers to the frame's bytes, so the
    // frame stays at the front of the queue until the handler removes it.
    stream_.async_write(asio::buffer(*outgoing_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            if (error) {
                                self->abort();
                                return;
                            }
                            self->outgoing_.pop_front();
                            self->writeNext();
                        });
}

// The timer is not moved for each message but checked when it fires. With a timeout of 15 s, a
// wait begun at 0 and a message at 10, it fires at 15, sees that the limit is now 25 and waits
// again until then.
void SignalConnection::armPingTimeout() {
    const auto deadline = lastReceived_ + limits_.pingTimeout;
    pingTimer_->expires_at(deadline);
    pingTimer_->async_wait([self = shared_from_this()](beast::error_code error) {
        if (error || self->finished_) return;
        if (std::chrono::steady_clock::now() >= self->lastReceived_ + self->limits_.pingTimeout) {
            self->abort();
            return;
        }
        self->armPingTimeout();
    });
}

// Drops the TCP connection without a closing handshake. It may run more than once, since errors
// are ignored.
void SignalConnection::abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().close(ignored);
}

}  // namespace parlune::service::media
