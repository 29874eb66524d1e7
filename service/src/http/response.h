/*
 * Carries an answer from the handler to writeResponse, which picks the file when one is set and
 * the in-memory body otherwise.
 */
#pragma once

#include <boost/beast/http/status.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/api_error.h"

namespace parlune::service::http {

// What a handler answers: a status and either an in-memory body or a file streamed from disk.
struct Response {
    boost::beast::http::status status = boost::beast::http::status::ok;
    // Empty means that no Content-Type header is sent.
    std::string contentType;
    std::string body;
    // When set, `body` is not sent, and a file that cannot be opened turns the answer into a 404.
    std::optional<std::filesystem::path> file;
    // Written in order and added rather than replaced, so a name given twice is sent twice.
    std::vector<std::pair<std::string, std::string>> headers;

    static Response json(const boost::json::value& value,
                         boost::beast::http::status status = boost::beast::http::status::ok);
    static Response noContent();
    static Response bytes(std::string data, std::string contentType,
                          boost::beast::http::status status = boost::beast::http::status::ok);
    static Response fromFile(std::filesystem::path file, std::string contentType);
    static Response error(const ApiError& error);

    Response& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

}  // namespace parlune::service::http
