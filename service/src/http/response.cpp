/*
 * Builds the answers handlers return, each factory filling only the fields its kind of answer
 * needs. Errors go through json() as well, so they share its content type and serialisation.
 * Nothing is sent or opened here: a file answer carries only its path.
 */
#include "http/response.h"

#include <boost/json/serialize.hpp>

namespace parlune::service::http {

Response Response::json(const boost::json::value& value, boost::beast::http::status status) {
    Response response;
    response.status = status;
    response.contentType = "application/json; charset=utf-8";
    response.body = boost::json::serialize(value);
    return response;
}

Response Response::noContent() {
    Response response;
    response.status = boost::beast::http::status::no_content;
    return response;
}

Response Response::bytes(std::string data, std::string contentType, boost::beast::http::status status) {
    Response response;
    response.status = status;
    response.contentType = std::move(contentType);
    response.body = std::move(data);
    return response;
}

Response Response::fromFile(std::filesystem::path file, std::string contentType) {
    Response response;
    response.contentType = std::move(contentType);
    response.file = std::move(file);
    return response;
}

Response Response::error(const ApiError& error) {
    auto response = json(error.toJson(), error.status);
    if (error.status == boost::beast::http::status::too_many_requests) {
        if (const auto* seconds = error.metadata.if_contains("retryAfterSeconds")) {
            // The header is added only when the metadata holds a signed 64-bit integer; a string
            // or an unsigned value stays in the JSON body alone.
            if (seconds->is_int64()) response.withHeader("Retry-After", std::to_string(seconds->get_int64()));
        }
    }
    return response;
}

}  // namespace parlune::service::http
