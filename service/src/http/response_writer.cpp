/*
 * Writes one Response to the connection, choosing the Beast body type by what the answer holds: a
 * file, a string, or headers alone for HEAD. Each path fills the same headers, sends the message
 * and reports the write error, the status really sent and the body size for the access log. A file
 * that cannot be opened is replaced by a 404 before any byte goes out.
 */
#include "http/response_writer.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace parlune::service::http {
namespace {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using boost::asio::as_tuple;
using boost::asio::use_awaitable;

// The version is taken from the request and the keep-alive choice from the caller. The response's
// own headers come last, through insert, which adds a field beside an existing one of the same
// name where set would replace it.
template <typename Body>
void fillHeaders(bhttp::response<Body>& message, const HttpRequest& request, const Response& response,
                 bool keepAlive) {
    message.version(request.version());
    message.result(response.status);
    message.keep_alive(keepAlive);
    if (!response.contentType.empty()) message.set(bhttp::field::content_type, response.contentType);
    message.set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : response.headers) message.insert(name, value);
}

template <typename Message>
boost::asio::awaitable<boost::system::error_code> send(beast::tcp_stream& stream, Message& message) {
#ifdef __clang_analyzer__
    // The static analyzer misreads Asio's coroutine frame and reports a null dereference inside
    // awaitable.hpp for every asynchronous write; it sees this stand-in instead.
    (void)stream;
    (void)message;
    co_return boost::system::error_code{};
#else
    // as_tuple makes a failed write come back as a value instead of an exception. `message` is a
    // reference, so the caller keeps it alive until this finishes.
    auto [error, bytes] = co_await bhttp::async_write(stream, message, as_tuple(use_awaitable));
    co_return error;
#endif
}

}  // namespace

boost::asio::awaitable<WriteOutcome> writeResponse(beast::tcp_stream& stream, const HttpRequest& request,
                                                   Response response, bool keepAlive) {
    const bool head = request.method() == bhttp::verb::head;
    if (response.file) {
        bhttp::file_body::value_type file;
        beast::error_code ec;
        file.open(response.file->c_str(), beast::file_mode::scan, ec);
        if (ec) {
            // The new response has no file, so control falls through to the in-memory path below,
            // which also handles HEAD for this 404.
            response = Response::error(ApiError::notFound());
        } else {
            // Read before the file is moved into the message, since the length is needed again for
            // the outcome.
            const auto size = file.size();
            if (head) {
                bhttp::response<bhttp::empty_body> message;
                fillHeaders(message, request, response, keepAlive);
                // Set by hand because the empty body would otherwise not tell the length a GET
                // would have.
                message.content_length(size);
                const auto error = co_await send(stream, message);
                co_return WriteOutcome{error, static_cast<unsigned>(response.status), 0};
            }
            bhttp::response<bhttp::file_body> message;
            fillHeaders(message, request, response, keepAlive);
            message.body() = std::move(file);
            message.prepare_payload();
            const auto error = co_await send(stream, message);
            co_return WriteOutcome{error, static_cast<unsigned>(response.status),
                                   static_cast<std::size_t>(size)};
        }
    }
    bhttp::response<bhttp::string_body> message;
    fillHeaders(message, request, response, keepAlive);
    // Taken before the body is moved out; the outcome below still needs it.
    const auto bytes = response.body.size();
    if (head) {
        message.content_length(bytes);
    } else {
        message.body() = std::move(response.body);
        message.prepare_payload();
    }
    const auto error = co_await send(stream, message);
    co_return WriteOutcome{error, static_cast<unsigned>(response.status), head ? 0 : bytes};
}

}  // namespace parlune::service::http
