#pragma once

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstddef>
#include <string>

#include "http/access_log.h"
#include "http/dispatcher.h"
#include "http/router.h"

namespace parlune::service::http {

enum class StreamedOutcome {
    answered,  // the exchange is complete; the connection may carry the next request
    refused,   // answered before the body was read to its end: drain what still comes, then close
    closed,    // the connection broke off or must close
};

// What a streamed exchange needs of its connection.
struct StreamedExchange {
    const Dispatcher& dispatcher;
    AccessLog& accessLog;
    const std::string& remoteAddress;
    std::size_t bodyLimit;
    std::chrono::steady_clock::time_point started;
    const std::atomic<bool>& stopping;
};

// Serves a request for a streaming route (Router::addStreaming) once `parser` has read its header. The
// route judges the header and may refuse at once; otherwise the body goes to the route's sink piece by
// piece as it arrives and is never held whole. A body that breaks off drops the sink, which undoes its work.
boost::asio::awaitable<StreamedOutcome> serveStreamed(
    boost::beast::tcp_stream& stream, boost::beast::flat_buffer& buffer,
    boost::beast::http::request_parser<boost::beast::http::string_body>& parser, const Router::Route& route,
    StreamedExchange exchange);

}  // namespace parlune::service::http
