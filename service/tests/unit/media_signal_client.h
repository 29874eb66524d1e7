/*
 * Drives one WebSocket connection from the calling thread: writes block, and each read is an
 * asynchronous read run on the object's own io_context, so a timeout can end it. open() is the one
 * way to get a client; messages then arrive through next(), nextOf() and closeCode(), which share
 * a private read(). Messages that nextOf() or closeCode() pass over go to a pending queue in
 * arrival order, and next() and nextOf() look there before the socket. A timed-out or failed read
 * is final, after which only queued messages can still be had.
 */
#pragma once

// livekit-client's side of the signalling socket, for tests: binary SignalRequests out, SignalResponses
// in, every wait bounded.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "livekit_rtc.pb.h"

namespace parlune::service::testkit {

class SignalTestClient {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kWait{5000};

    // Status 0 marks a failed TCP connect, with the error text as body; otherwise both come from
    // the HTTP response.
    struct Refused {
        unsigned status = 0;
        std::string body;
    };

    // Opens `target` (path and query) on the service at `port`; the HTTP answer when it refuses the upgrade.
    static std::expected<std::unique_ptr<SignalTestClient>, Refused> open(std::uint16_t port,
                                                                          const std::string& target) {
        // The constructor is private, which std::make_unique could not reach.
        auto client = std::unique_ptr<SignalTestClient>(new SignalTestClient());
        boost::system::error_code ec;
        client->stream_.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
        if (ec) return std::unexpected(Refused{0, ec.message()});
        boost::beast::websocket::response_type response;
        client->stream_.handshake(response, "127.0.0.1:" + std::to_string(port), target, ec);
        if (ec) return std::unexpected(Refused{response.result_int(), response.body()});
        client->stream_.binary(true);
        return client;
    }

    void send(const livekit::SignalRequest& request) { sendBytes(request.SerializeAsString(), true); }

    // Write errors are dropped on purpose of the signature: a test notices a lost connection at
    // its next read. The frame type is set on each call, so a text frame does not affect later
    // sends.
    void sendBytes(const std::string& bytes, bool binary) {
        boost::system::error_code ec;
        stream_.binary(binary);
        stream_.write(boost::asio::buffer(bytes), ec);
    }

    // The next message; nothing when none came in time or the connection ended (see closeCode()).
    std::optional<livekit::SignalResponse> next(std::chrono::milliseconds timeout = kWait) {
        // Queued messages are handed out even after the connection has closed.
        if (!pending_.empty()) {
            auto message = std::move(pending_.front());
            pending_.erase(pending_.begin());
            return message;
        }
        return read(timeout);
    }

    // The next message of `kind`, keeping the others it passes for next().
    std::optional<livekit::SignalResponse> nextOf(livekit::SignalResponse::MessageCase kind,
                                                  std::chrono::milliseconds timeout = kWait) {
        // With an update and a pong queued, asking for the pong removes just that one and leaves
        // the update first in line for next().
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->message_case() == kind) {
                auto message = std::move(*it);
                pending_.erase(it);
                return message;
            }
        }
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            auto message =
                read(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
            if (!message) return std::nullopt;
            if (message->message_case() == kind) return message;
            pending_.push_back(std::move(*message));
        }
        return std::nullopt;
    }

    // Reads until the server closes; its close code, or nothing if it stayed open.
    std::optional<int> closeCode(std::chrono::milliseconds timeout = kWait) {
        const auto deadline = Clock::now() + timeout;
        while (!closed_ && Clock::now() < deadline) {
            auto message =
                read(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
            if (message) pending_.push_back(std::move(*message));
        }
        if (!closed_) return std::nullopt;
        // The code is 0 when the connection ended without a close frame, so a value here means
        // closed, not closed cleanly.
        return static_cast<int>(stream_.reason().code);
    }

    [[nodiscard]] bool isClosed() const { return closed_; }

  private:
    SignalTestClient() : stream_(io_) {}

    std::optional<livekit::SignalResponse> read(std::chrono::milliseconds timeout) {
        if (closed_ || timedOut_) return std::nullopt;
        boost::beast::flat_buffer buffer;
        std::optional<boost::system::error_code> outcome;
        stream_.async_read(buffer, [&](boost::system::error_code ec, std::size_t) { outcome = ec; });
        // An io_context that ran out of work stays stopped, and run_for() would return at once
        // without this.
        io_.restart();
        io_.run_for(timeout);
        if (!outcome) {
            // A cancelled WebSocket read leaves the stream unusable: later reads answer nothing.
            timedOut_ = true;
            // The handler refers to the local buffer and outcome, so the cancelled read has to
            // complete before this function returns.
            boost::system::error_code ignored;
            stream_.next_layer().cancel(ignored);
            io_.restart();
            io_.run();
            return std::nullopt;
        }
        if (*outcome) {
            closed_ = true;
            return std::nullopt;
        }
        livekit::SignalResponse response;
        const auto data = buffer.cdata();
        if (!response.ParseFromArray(data.data(), static_cast<int>(data.size()))) return std::nullopt;
        return response;
    }

    // Declared before stream_, which is built on it and must be destroyed first.
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> stream_;
    std::vector<livekit::SignalResponse> pending_;
    // Set by whatever error ends a read, not just by a close frame.
    bool closed_ = false;
    bool timedOut_ = false;
};

}  // namespace parlune::service::testkit
