#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <cstddef>

#include "http/request.h"
#include "http/response.h"

namespace parlune::service::http {

struct WriteOutcome {
    boost::system::error_code error;
    unsigned status = 0;
    std::size_t bodyBytes = 0;
};

// Serialises `response` to `stream`: in-memory bodies as they are, files streamed from disk, HEAD
// answered with headers only.
boost::asio::awaitable<WriteOutcome> writeResponse(boost::beast::tcp_stream& stream,
                                                   const HttpRequest& request, Response response,
                                                   bool keepAlive);

}  // namespace parlune::service::http
