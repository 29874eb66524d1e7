/*
 * Accepts connections and serves each in its own coroutine, session, on a pool of threads that
 * share one io_context. A session reads a header, finds the route and its body limit, then hands
 * the connection to an upgrade handler, streams the body to a sink, or reads it whole and calls
 * the dispatcher. It repeats this while the connection is kept alive. The acceptor and timers
 * belong to the control_ strand, so other threads post to it. Shutdown is stop(), which ends
 * accepting and limits the drain time, followed by wait(), which joins the threads.
 */
#include "http/server.h"

#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/url/parse.hpp>
#include <exception>
#include <iostream>

#include "http/accept_backoff.h"
#include "http/response_writer.h"
#include "http/streamed_request.h"

namespace parlune::service::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using asio::as_tuple;
using asio::use_awaitable;
using asio::ip::tcp;

constexpr std::uint32_t kHeaderLimit = 16 * 1024;
constexpr std::chrono::seconds kDrainAfterRefusal{5};
// 64 MiB; the loop in drain checks it between reads, so the total can pass it by less than one 16
// KiB buffer.
constexpr std::size_t kMaxDrainBytes = std::size_t{64} << 20U;
// A connection over its address's share is answered at once and given only this long to take it: it
// holds a descriptor the whole time and is counted nowhere.
constexpr std::chrono::seconds kLingerAfterOverLimit{1};
constexpr std::size_t kMaxLingerBytes = std::size_t{64} << 10U;
// A signed type, so that the JSON metadata holds an int64, the kind Response::error turns into a
// Retry-After header.
constexpr long long kRetryOverLimitAfterSeconds = 5;

// Completion handler of the spawned coroutines; the pointer is null when one ended normally.
// Rethrowing is the way to reach the exception's text.
void logException(std::exception_ptr error, std::string_view where) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "[http] " << where << ": " << e.what() << '\n';
    } catch (...) {
        std::cerr << "[http] " << where << ": unknown failure\n";
    }
}

std::string remoteAddressOf(const beast::tcp_stream& stream) {
    boost::system::error_code ec;
    // The peer may already be gone, so the overload with an error code is used and the address is
    // then left empty.
    const auto endpoint = stream.socket().remote_endpoint(ec);
    return ec ? std::string{} : endpoint.address().to_string();
}

ApiError malformedRequest(const boost::system::error_code& error) {
    if (error == bhttp::error::header_limit) {
        return {bhttp::status::request_header_fields_too_large,
                std::string(error_code::kHeadersTooLarge),
                "The request headers are too large.",
                {}};
    }
    return {bhttp::status::bad_request,
            std::string(error_code::kBadRequest),
            "The request is not valid HTTP.",
            {}};
}

std::string pathOf(std::string_view target) {
    return std::string(target.substr(0, target.find('?')));
}

// The route a request header names, or null.
const Router::Route* routeFor(const Router& router, const HttpRequest& header) {
    // Works from the header alone, before a Request exists, because the body limit and the
    // streaming choice must be known before the body is read.
    const auto parsed = boost::urls::parse_origin_form(header.target());
    if (!parsed) return nullptr;
    std::vector<std::string> segments;
    for (auto segment : parsed->segments()) segments.push_back(segment);
    const auto match = router.match(header.method(), segments);
    return match.kind == Router::MatchKind::found ? match.route : nullptr;
}

// The body limit of a request's route; the server-wide limit when no route matches or it sets none.
std::size_t bodyLimitFor(const Router::Route* route, std::size_t fallback) {
    return route != nullptr && route->options.maxBodyBytes ? *route->options.maxBodyBytes : fallback;
}

// Reads what the client still sends after a refused body (for up to `linger` and `maxBytes`), so closing
// does not reset the connection before it has read the answer.
asio::awaitable<void> drain(beast::tcp_stream& stream, std::chrono::seconds linger = kDrainAfterRefusal,
                            std::size_t maxBytes = kMaxDrainBytes) {
    boost::system::error_code ignored;
    // Closes only the sending side: the client sees the end of the answer while its remaining
    // bytes can still be read.
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain and not for each read, so a client sending slowly cannot extend
    // it.
    stream.expires_after(linger);
    std::array<char, 16384> scratch{};
    std::size_t total = 0;
    while (total < maxBytes) {
        auto [ec, n] = co_await stream.async_read_some(asio::buffer(scratch), as_tuple(use_awaitable));
        if (ec) break;
        total += n;
    }
}

// Answers a connection its address may not open without reading its request: what it sends is read
// and dropped only so that closing does not reset the answer away.
asio::awaitable<void> refuseOverLimit(beast::tcp_stream& stream) {
    const ApiError refusal{bhttp::status::too_many_requests,
                           std::string(error_code::kRateLimited),
                           "Too many connections are open from this address. Close some and try again.",
                           {{"retryAfterSeconds", kRetryOverLimitAfterSeconds}}};
    stream.expires_after(kLingerAfterOverLimit);
    // No request was read, so a default-constructed one supplies the version, and the connection
    // is not kept alive. Writing has its own one-second limit; drain sets a new one for the
    // reading.
    const auto outcome = co_await writeResponse(stream, HttpRequest{}, Response::error(refusal), false);
    if (!outcome.error) co_await drain(stream, kLingerAfterOverLimit, kMaxLingerBytes);
}

}  // namespace

// Members are initialised in the order of their declaration, and later ones read options_,
// ioContext_ and control_, so these have to be declared first. A thread count of 0 is treated as
// 1, here and in start().
Server::Server(ServerOptions options, const Dispatcher& dispatcher, AccessLog& accessLog)
    : options_(std::move(options)),
      dispatcher_(dispatcher),
      accessLog_(accessLog),
      ioContext_(static_cast<int>(std::max(1U, options_.threads))),
      control_(asio::make_strand(ioContext_)),
      acceptor_(control_),
      drainTimer_(control_),
      acceptPause_(control_),
      connections_(options_.maxConnectionsPerAddress) {}

// Joining before the members are destroyed keeps the I/O threads from using them afterwards. This
// can block until open connections finish or the drain time is over.
Server::~Server() {
    stop();
    wait();
}

std::expected<tcp::endpoint, std::string> Server::start() {
    boost::system::error_code ec;
    tcp::resolver resolver(ioContext_);
    const auto results =
        resolver.resolve(options_.host, std::to_string(options_.port), tcp::resolver::passive, ec);
    if (ec || results.empty()) {
        return std::unexpected("cannot resolve listen address " + options_.host + ": " + ec.message());
    }
    // Only the first resolved address is used, even when the host name has several.
    const tcp::endpoint endpoint = *results.begin();
    if (acceptor_.open(endpoint.protocol(), ec); ec)
        return std::unexpected("cannot open socket: " + ec.message());
    acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (acceptor_.bind(endpoint, ec); ec) {
        return std::unexpected("cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                               ": " + ec.message());
    }
    if (acceptor_.listen(asio::socket_base::max_listen_connections, ec); ec) {
        return std::unexpected("cannot listen: " + ec.message());
    }
    // With port 0 the system picks the port, and the caller learns it from this endpoint.
    const auto bound = acceptor_.local_endpoint(ec);
    // Spawned before the threads start: run() returns as soon as there is no work, so without a
    // pending accept the threads could end at once.
    asio::co_spawn(control_, acceptLoop(), [](std::exception_ptr error) { logException(error, "listener"); });
    for (unsigned i = 0; i < std::max(1U, options_.threads); ++i) {
        threads_.emplace_back([this] {
            while (true) {
                // An exception leaving a completion handler comes out of run(). Catching it and
                // calling run() again keeps the thread serving; a normal return means that the
                // work has run out or the context was stopped.
                try {
                    ioContext_.run();
                    return;
                } catch (const std::exception& error) {
                    std::cerr << "[http] I/O thread: " << error.what() << '\n';
                }
            }
        });
    }
    return bound;
}

void Server::stop() {
    // Only the first call does the work, so the destructor may call stop() again after an explicit
    // one.
    if (stopping_.exchange(true)) return;
    asio::post(control_, [this] {
        boost::system::error_code ignored;
        // Closing the acceptor ends a pending accept and cancelling the timer ends a pause, so
        // acceptLoop wakes up in either state and sees stopping_.
        acceptor_.close(ignored);
        acceptPause_.cancel();
        connections_.closeIdle();
        // With no connection left there is nothing to wait for, and a timer started now would keep
        // run() busy for the whole drain time.
        if (connections_.empty()) return;
        drainTimer_.expires_after(options_.drainTimeout);
        drainTimer_.async_wait([this](boost::system::error_code ec) {
            // An error means that the timer was cancelled, as connectionClosed does, so the
            // context is left to run out of work by itself.
            if (ec) return;
            std::cerr << "[http] connections still open after the drain time; stopping anyway\n";
            ioContext_.stop();
        });
    });
}

void Server::wait() {
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
}

void Server::connectionClosed(std::uint64_t id) {
    if (connections_.remove(id) && stopping_) {
        // Posted because sessions run on their own strands while the timer belongs to control_.
        // Without the cancel, wait() would last for the full drain time.
        asio::post(control_, [this] { drainTimer_.cancel(); });
    }
}

asio::awaitable<void> Server::acceptLoop() {
    AcceptBackoff backoff;
    while (!stopping_) {
        // Each connection gets its own strand, so its steps do not run at the same time even with
        // several I/O threads.
        auto [ec, socket] =
            co_await acceptor_.async_accept(asio::make_strand(ioContext_), as_tuple(use_awaitable));
        if (ec) {
            if (stopping_ || !acceptor_.is_open()) co_return;
            // Read before afterFailure changes the state, so a run of failures logs its first
            // pause and not each one.
            const bool alreadyPausing = backoff.pausing();
            const auto pause = backoff.afterFailure(ec);
            if (pause == std::chrono::milliseconds::zero()) continue;
            if (!alreadyPausing) std::cerr << "[http] accepting failed (" << ec.message() << "); pausing\n";
            acceptPause_.expires_after(pause);
            // as_tuple turns the cancellation by stop() into a value; the loop condition then ends
            // the loop.
            co_await acceptPause_.async_wait(as_tuple(use_awaitable));
            continue;
        }
        if (backoff.pausing()) std::cerr << "[http] accepting again\n";
        backoff.afterSuccess();
        // Fetched first because the call below moves the socket, and the order in which its
        // arguments are evaluated is not fixed.
        auto executor = socket.get_executor();
        asio::co_spawn(executor, session(std::move(socket)),
                       [](std::exception_ptr error) { logException(error, "connection"); });
    }
}

asio::awaitable<void> Server::session(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    const auto remote = remoteAddressOf(stream);
    const auto registered = connections_.add(stream, remote);
    if (!registered) {
        co_await refuseOverLimit(stream);
        co_return;
    }
    // The upgrade branch and the code after the loop each give this id back through
    // connectionClosed; a new way out of the loop has to do the same.
    const auto id = *registered;
    // Lives outside the loop because a read may take in bytes of the next request, which the next
    // round has to find here.
    beast::flat_buffer buffer;

    while (!stopping_) {
        // A Beast parser handles one message, so each request needs a new one.
        bhttp::request_parser<bhttp::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(boost::none);  // the route's limit is applied once the header is known
        // Renewed for each request, so it also limits how long a kept-alive connection may wait
        // for its next one.
        stream.expires_after(options_.readTimeout);
        auto [readError, _] =
            co_await bhttp::async_read_header(stream, buffer, parser, as_tuple(use_awaitable));
        if (readError) {
            // Only errors of the HTTP category, meaning bytes that do not parse, get an answer.
            // Socket errors and timeouts belong to other categories, and end_of_stream is a client
            // closing between requests; these just end the session.
            if (readError.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
                readError != bhttp::error::end_of_stream) {
                co_await writeResponse(stream, HttpRequest{}, Response::error(malformedRequest(readError)),
                                       false);
            }
            break;
        }
        connections_.setBusy(id, true);
        const auto started = std::chrono::steady_clock::now();
        auto& header = parser.get();
        const auto path = pathOf(header.target());

        if (beast::websocket::is_upgrade(header)) {
            // An upgrade request for a path without an upgrade handler goes on below as an
            // ordinary request.
            if (const auto* upgrade = dispatcher_.router().findUpgrade(path)) {
                accessLog_.write(header.method_string(), path, 101,
                                 std::chrono::steady_clock::now() - started, 0);
                // The read deadline set above would otherwise still apply to the long-lived
                // upgraded connection.
                stream.expires_never();
                connections_.markUpgraded(id);
                // The stream is moved away here, so the session must return without reaching the
                // shutdown after the loop.
                co_await (*upgrade)(std::move(stream), parser.release());
                connectionClosed(id);
                co_return;
            }
        }

        const auto* route = routeFor(dispatcher_.router(), header);
        const auto limit = bodyLimitFor(route, options_.maxBodyBytes);
        if (route != nullptr && route->streamHandler) {
            const auto outcome = co_await serveStreamed(
                stream, buffer, parser, *route, {dispatcher_, accessLog_, remote, limit, started, stopping_});
            // After a refusal part of the body may still be on its way, so it is drained before
            // closing. Only `answered` leaves the connection ready for another request.
            if (outcome == StreamedOutcome::refused) co_await drain(stream);
            if (outcome != StreamedOutcome::answered) break;
            connections_.setBusy(id, false);
            continue;
        }

        // A body over the limit is refused when its declared length says so, or once reading crosses it.
        bool tooLarge =
            header.has_content_length() && parser.content_length() && *parser.content_length() > limit;
        if (!tooLarge) {
            parser.body_limit(limit);
            // Such a client waits for this interim answer before sending its body. It comes after
            // the length check, so a body already known to be too large is not asked for.
            if (beast::iequals(header[bhttp::field::expect], "100-continue")) {
                bhttp::response<bhttp::empty_body> proceed{bhttp::status::continue_, header.version()};
                co_await bhttp::async_write(stream, proceed, as_tuple(use_awaitable));
            }
            auto [bodyError, bodyBytesRead] =
                co_await bhttp::async_read(stream, buffer, parser, as_tuple(use_awaitable));
            tooLarge = bodyError == bhttp::error::body_limit;
            // Any other read error leaves no complete request to handle, so the session ends
            // without an answer.
            if (bodyError && !tooLarge) break;
        }
        if (tooLarge) {
            // Keep-alive is off because the unread rest of the body would otherwise be taken for
            // the next request.
            auto outcome = co_await writeResponse(stream, header,
                                                  Response::error(ApiError::payloadTooLarge(limit)), false);
            accessLog_.write(header.method_string(), path, outcome.status,
                             std::chrono::steady_clock::now() - started, outcome.bodyBytes);
            co_await drain(stream);
            break;
        }

        // release() moves the message out of the parser, which `header` refers to, so from here on
        // the code reads request.raw() instead.
        Request request(parser.release(), remote);
        auto response = co_await dispatcher_.handle(request);
        // Evaluated after the handler has run, so a stop() during the request already makes this
        // answer the connection's last.
        const bool keepAlive = request.raw().keep_alive() && !stopping_;
        const auto outcome = co_await writeResponse(stream, request.raw(), std::move(response), keepAlive);
        accessLog_.write(request.raw().method_string(), request.path(), outcome.status,
                         std::chrono::steady_clock::now() - started, outcome.bodyBytes);
        connections_.setBusy(id, false);
        if (outcome.error || !keepAlive) break;
    }

    boost::system::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    connectionClosed(id);
}

}  // namespace parlune::service::http
