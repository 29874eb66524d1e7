#pragma once

// A service request as the HTTP server hands it to the routes.

#include <algorithm>
#include <boost/beast/http/verb.hpp>
#include <string>
#include <string_view>

#include "http/request.h"

namespace parlune::fuzz {

// Whether the server's HTTP parser lets this request target through at all: only visible characters
// (bytes 0x21 to 0x7E, and any byte from 0x80 on).
inline bool isReceivableTarget(std::string_view target) {
    return !target.empty() && std::ranges::none_of(target, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

inline service::http::Request makeRequest(boost::beast::http::verb method, std::string_view target,
                                          std::string body = {}) {
    service::http::HttpRequest raw{method, target, 11};
    raw.body() = std::move(body);
    return service::http::Request(std::move(raw), "127.0.0.1");
}

}  // namespace parlune::fuzz
