#include "http/streamed_request.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <memory>
#include <utility>

#include "http/handler_guard.h"
#include "http/response_writer.h"

namespace parlune::service::http {
namespace {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using boost::asio::as_tuple;
using boost::asio::use_awaitable;

// How much of the body is read before the sink sees it: what one request holds at most besides the
// sink's own state.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10U;

// Writes the answer. Only a request whose body was read to its end leaves the connection fit for another.
boost::asio::awaitable<StreamedOutcome> respond(beast::tcp_stream& stream, const Request& request,
                                                HandlerResult result, const StreamedExchange& exchange,
                                                bool bodyRead) {
    const bool keepAlive = bodyRead && request.raw().keep_alive() && !exchange.stopping;
    const auto outcome = co_await writeResponse(
        stream, request.raw(), exchange.dispatcher.answer(request, std::move(result)), keepAlive);
    exchange.accessLog.write(request.raw().method_string(), request.path(), outcome.status,
                             std::chrono::steady_clock::now() - exchange.started, outcome.bodyBytes);
    if (outcome.error) co_return StreamedOutcome::closed;
    if (!bodyRead) co_return StreamedOutcome::refused;
    co_return keepAlive ? StreamedOutcome::answered : StreamedOutcome::closed;
}

}  // namespace

boost::asio::awaitable<StreamedOutcome> serveStreamed(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                                      bhttp::request_parser<bhttp::string_body>& parser,
                                                      const Router::Route& route, StreamedExchange exchange) {
    Request request(HttpRequest(parser.get()), exchange.remoteAddress);
    const auto declared = parser.content_length();
    if (declared && *declared > exchange.bodyLimit) {
        co_return co_await respond(
            stream, request, std::unexpected(ApiError::payloadTooLarge(exchange.bodyLimit)), exchange, false);
    }
    auto sink = exchange.dispatcher.router().openStream(route, request);
    if (!sink) co_return co_await respond(stream, request, std::unexpected(sink.error()), exchange, false);

    if (beast::iequals(request.header("Expect"), "100-continue")) {
        bhttp::response<bhttp::empty_body> proceed{bhttp::status::continue_, request.raw().version()};
        co_await bhttp::async_write(stream, proceed, as_tuple(use_awaitable));
    }
    bhttp::request_parser<bhttp::buffer_body> body(std::move(parser));
    body.body_limit(exchange.bodyLimit);
    std::string piece(kPieceBytes, '\0');
    while (!body.is_done()) {
        body.get().body().data = piece.data();
        body.get().body().size = piece.size();
        // read_some hands over what has arrived; a full read would wait until the piece is full, and the
        // sink could not refuse a forged upload before most of it had come in.
        auto [error, _] = co_await bhttp::async_read_some(stream, buffer, body, as_tuple(use_awaitable));
        if (error == bhttp::error::body_limit) {
            sink->reset();
            co_return co_await respond(stream, request,
                                       std::unexpected(ApiError::payloadTooLarge(exchange.bodyLimit)),
                                       exchange, false);
        }
        if (error && error != bhttp::error::need_buffer) co_return StreamedOutcome::closed;
        const std::size_t got = piece.size() - body.get().body().size;
        if (got == 0) continue;
        auto written = guardHandler<void>(request.path(), [&] {
            return (*sink)->write({piece.data(), got});
        });
        if (!written) {
            sink->reset();  // undone before the client hears of it
            co_return co_await respond(stream, request, std::unexpected(written.error()), exchange, false);
        }
    }
    auto result = guardHandler<Response>(request.path(), [&] { return (*sink)->finish(); });
    sink->reset();
    co_return co_await respond(stream, request, std::move(result), exchange, true);
}

}  // namespace parlune::service::http
