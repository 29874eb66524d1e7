#include "hub/hub_connection.h"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/json/array.hpp>
#include <exception>
#include <iostream>
#include <utility>

#include "hub/connection_table.h"

namespace parlune::service::hub {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using asio::as_tuple;
using asio::use_awaitable;

namespace {

// Enough for a typical burst of client records per read; a record longer than this simply spans reads.
constexpr std::size_t kReadChunkBytes = std::size_t{16} * 1024;
// Queued frames go out together as one WebSocket message (the protocol allows several records per
// message) up to this size, so a busy connection costs one write per batch instead of one per event.
constexpr std::size_t kMaxBatchBytes = std::size_t{64} * 1024;

constexpr std::string_view kOverflowError = "The connection could not keep up with the messages sent to it.";
constexpr std::string_view kShutdownError = "The server is shutting down.";
constexpr std::string_view kTokenExpiredError = "The access token has expired.";

// Close to its expiry a token may be refused for that alone, which must not be taken for a sign-out.
constexpr std::chrono::seconds kAccessCheckExpiryMargin{5};

SharedFrame makeFrame(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

const SharedFrame& pingFrame() {
    static const SharedFrame frame = makeFrame(buildPing());
    return frame;
}

// The client reconnects at once and, asking for a token to do so, refreshes the one it has.
const SharedFrame& tokenExpiredClose() {
    static const SharedFrame frame = makeFrame(buildClose(kTokenExpiredError, true));
    return frame;
}

void logFailure(std::exception_ptr error, std::string_view where) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "[hub] " << where << ": " << e.what() << '\n';
    } catch (...) {
        std::cerr << "[hub] " << where << ": unknown failure\n";
    }
}

}  // namespace

SharedFrame shutdownCloseMessage() {
    static const SharedFrame frame = makeFrame(buildClose(kShutdownError, true));
    return frame;
}

HubConnection::HubConnection(Stream stream, CallerContext caller, CallerAccess access,
                             ConnectionEnvironment environment)
    : stream_(std::move(stream)),
      caller_(std::move(caller)),
      access_(std::move(access)),
      environment_(environment) {}

asio::awaitable<void> HubConnection::run() {
    auto self = shared_from_this();
    watchTimer_ = std::make_unique<boost::asio::steady_timer>(stream_.get_executor());
    closeTimer_ = std::make_unique<boost::asio::steady_timer>(stream_.get_executor());
    lastReceived_ = lastSent_ = Clock::now();
    if (access_.expiresAt) {
        expiresAt_ = lastReceived_ + std::chrono::duration_cast<Clock::duration>(
                                         *access_.expiresAt - std::chrono::system_clock::now());
    }
    nextAccessCheck_ = lastReceived_ + environment_.options.accessRecheckInterval;
    asio::co_spawn(stream_.get_executor(), watch(self),
                   [](std::exception_ptr error) { logFailure(error, "keep-alive"); });
    try {
        co_await readLoop();
    } catch (...) {
        logFailure(std::current_exception(), "connection");
    }
    finish();
}

// Before the handshake: closes a client that does not send it in time. After it: ends the connection
// when its sign-in does, pings a client that has heard nothing for a while and closes one that has said
// nothing for too long.
asio::awaitable<void> HubConnection::watch(std::shared_ptr<HubConnection> self) {
    const auto& options = self->environment_.options;
    const auto handshakeDeadline = Clock::now() + options.handshakeTimeout;
    while (!self->finished_) {
        const auto now = Clock::now();
        Clock::time_point wakeAt;
        if (!self->handshakeDone_) {
            if (now >= handshakeDeadline) {
                self->beginClose(std::nullopt, false);
                co_return;
            }
            wakeAt = handshakeDeadline;
        } else {
            if (self->enforceAccess(now, wakeAt)) co_return;
            const auto decision =
                decideKeepAlive(now, self->lastReceived_, self->lastSent_, options.keepAlive);
            if (decision.action == KeepAliveAction::Close) {
                self->beginClose(makeFrame(buildClose(kClientTimeoutError, true)), false);
                co_return;
            }
            if (decision.action == KeepAliveAction::SendPing) {
                self->lastSent_ = now;
                self->send(pingFrame());
            }
            wakeAt = std::min(wakeAt, decision.nextCheck);
        }
        self->watchTimer_->expires_at(wakeAt);
        // Cancelled when the handshake completes (to switch to keep-alive timing) or the connection ends.
        co_await self->watchTimer_->async_wait(as_tuple(use_awaitable));
    }
}

bool HubConnection::enforceAccess(Clock::time_point now, Clock::time_point& wakeAt) {
    if (expiresAt_ && now >= *expiresAt_) {
        beginClose(tokenExpiredClose(), false);
        return true;
    }
    if (now >= nextAccessCheck_) {
        nextAccessCheck_ = now + environment_.options.accessRecheckInterval;
        const bool nearExpiry = expiresAt_ && *expiresAt_ - now <= kAccessCheckExpiryMargin;
        if (environment_.checkAccess && !nearExpiry) {
            std::optional<std::string> ended;
            try {
                ended = environment_.checkAccess(access_);
            } catch (...) {
                logFailure(std::current_exception(), "access check");
            }
            if (ended) {
                signOut(*ended);
                return true;
            }
        }
    }
    wakeAt = expiresAt_ ? std::min(nextAccessCheck_, *expiresAt_) : nextAccessCheck_;
    return false;
}

asio::awaitable<void> HubConnection::readLoop() {
    beast::flat_buffer buffer;
    while (true) {
        auto [error, bytes] =
            co_await stream_.async_read_some(buffer, kReadChunkBytes, as_tuple(use_awaitable));
        if (error) co_return;
        lastReceived_ = Clock::now();
        const auto data = buffer.cdata();
        handleData({static_cast<const char*>(data.data()), data.size()});
        buffer.consume(buffer.size());
    }
}

void HubConnection::handleData(std::string_view data) {
    {
        // A closing connection only waits for the WebSocket close; what else arrives is ignored.
        const std::scoped_lock lock(mutex_);
        if (closing_) return;
    }
    auto records = reader_.feed(data);
    if (!records) {
        beginClose(makeFrame(buildProtocolErrorClose(records.error())), false);
        return;
    }
    for (const std::string& record : *records) {
        if (!handshakeDone_) {
            if (!completeHandshake(record)) return;
            continue;
        }
        handleRecord(record);
        const std::scoped_lock lock(mutex_);
        if (closing_) return;
    }
}

bool HubConnection::completeHandshake(std::string_view record) {
    HandshakeAnswer answer = answerHandshake(record);
    if (!answer.accepted) {
        beginClose(makeFrame(std::move(answer.response)), false);
        return false;
    }
    // Queued before the connection joins any group, so no event can overtake it.
    send(makeFrame(std::move(answer.response)));
    handshakeDone_ = true;
    watchTimer_->cancel();
    if (!environment_.table.add(caller_.connectionId, shared_from_this())) {
        beginClose(shutdownCloseMessage(), false);
        return false;
    }
    if (!environment_.groups.openConnection(caller_.connectionId, caller_.userId)) {
        // Identifiers are random; a collision means something else is wrong, so this one gives way.
        environment_.table.remove(caller_.connectionId);
        beginClose(makeFrame(buildProtocolErrorClose("The connection id is already in use.")), false);
        return false;
    }
    registered_ = true;
    return true;
}

void HubConnection::handleRecord(std::string_view record) {
    DispatchOutcome outcome;
    try {
        outcome = dispatchRecord(environment_.methods, caller_, record);
    } catch (...) {
        logFailure(std::current_exception(), "hub method");
        beginClose(makeFrame(buildClose("Connection closed with an error.", true)), false);
        return;
    }
    if (outcome.closeConnection) {
        beginClose(outcome.reply.empty() ? std::nullopt : std::optional(makeFrame(std::move(outcome.reply))),
                   false);
        return;
    }
    if (!outcome.reply.empty()) send(makeFrame(std::move(outcome.reply)));
}

void HubConnection::send(const SharedFrame& frame) {
    bool overflow = false;
    bool startWriter = false;
    {
        const std::scoped_lock lock(mutex_);
        if (closing_) return;
        if (queue_.size() >= environment_.options.maxQueuedFrames) {
            overflow = true;
        } else {
            queue_.push_back(frame);
            startWriter = !std::exchange(writerActive_, true);
        }
    }
    if (overflow) {
        beginClose(makeFrame(buildClose(kOverflowError, true)), true);
    } else if (startWriter) {
        asio::post(stream_.get_executor(), [self = shared_from_this()] { self->writeNext(); });
    }
}

void HubConnection::close(const SharedFrame& lastFrame) {
    beginClose(lastFrame, false);
}

void HubConnection::signOut(std::string_view reason) {
    // What is still queued was meant for a device that is no longer signed in, so it is dropped; the
    // event and the close go out together as the last message.
    beginClose(makeFrame(buildInvocation(kSignedOutEvent, boost::json::array()) + buildClose(reason, false)),
               true);
}

void HubConnection::beginClose(std::optional<SharedFrame> lastFrame, bool discardQueued) {
    bool startWriter = false;
    {
        const std::scoped_lock lock(mutex_);
        if (closing_) return;
        closing_ = true;
        if (discardQueued) queue_.clear();
        if (lastFrame) queue_.push_back(std::move(*lastFrame));
        startWriter = !std::exchange(writerActive_, true);
    }
    asio::post(stream_.get_executor(), [self = shared_from_this(), startWriter] {
        self->armCloseDeadline();
        if (startWriter) self->writeNext();
    });
}

void HubConnection::writeNext() {
    inFlight_.clear();
    bool startClose = false;
    {
        const std::scoped_lock lock(mutex_);
        if (finished_) {
            queue_.clear();
            writerActive_ = false;
            return;
        }
        std::size_t batchBytes = 0;
        while (!queue_.empty() &&
               (inFlight_.empty() || batchBytes + queue_.front()->size() <= kMaxBatchBytes)) {
            batchBytes += queue_.front()->size();
            inFlight_.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        if (inFlight_.empty()) {
            writerActive_ = false;
            startClose = closing_ && !std::exchange(closeStarted_, true);
        }
    }
    if (startClose) {
        // The read loop sees the close complete (or the deadline abort it) and ends the connection.
        stream_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
        return;
    }
    if (inFlight_.empty()) return;

    std::vector<asio::const_buffer> buffers;
    buffers.reserve(inFlight_.size());
    for (const SharedFrame& frame : inFlight_) buffers.emplace_back(asio::buffer(*frame));
    stream_.text(true);
    stream_.async_write(buffers, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            self->abort();
            return;
        }
        self->lastSent_ = Clock::now();
        self->writeNext();
    });
}

void HubConnection::armCloseDeadline() {
    if (finished_) return;
    closeTimer_->expires_after(environment_.options.closeTimeout);
    closeTimer_->async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error) self->abort();
    });
}

void HubConnection::abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().close(ignored);
}

void HubConnection::finish() {
    finished_ = true;
    {
        const std::scoped_lock lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    watchTimer_->cancel();
    closeTimer_->cancel();
    abort();
    if (registered_) {
        environment_.groups.closeConnection(caller_.connectionId);
        environment_.table.remove(caller_.connectionId);
    }
}

}  // namespace parlune::service::hub
