#pragma once

#include <boost/beast/http/status.hpp>
#include <boost/json/object.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace parlune::service::http {

// The frame's own error codes. Domain codes live with their domains.
namespace error_code {
inline constexpr std::string_view kNotFound = "common.not_found";
inline constexpr std::string_view kMethodNotAllowed = "common.method_not_allowed";
inline constexpr std::string_view kBadRequest = "common.bad_request";
inline constexpr std::string_view kHeadersTooLarge = "common.headers_too_large";
inline constexpr std::string_view kInvalidJson = "common.invalid_json";
inline constexpr std::string_view kValidation = "common.validation_failed";
inline constexpr std::string_view kPayloadTooLarge = "common.payload_too_large";
inline constexpr std::string_view kAuthenticationRequired = "auth.authentication_required";
inline constexpr std::string_view kForbidden = "common.forbidden";
inline constexpr std::string_view kRateLimited = "common.rate_limited";
inline constexpr std::string_view kInternal = "common.internal_error";
}  // namespace error_code

// A failed request: the status and the `{code, message, metadata}` body the client reads.
struct ApiError {
    boost::beast::http::status status = boost::beast::http::status::internal_server_error;
    std::string code;
    std::string message;
    boost::json::object metadata;

    [[nodiscard]] boost::json::object toJson() const;

    static ApiError notFound(std::string message = "The requested resource does not exist.");
    static ApiError methodNotAllowed();
    static ApiError invalidJson(std::string_view detail);
    // A field is missing, has the wrong type or an unacceptable value; metadata.field names it.
    static ApiError validation(std::string_view field, std::string message);
    static ApiError payloadTooLarge(std::size_t limitBytes);
    static ApiError unauthorized(std::string message = "Authentication is required.");
    static ApiError forbidden(std::string message = "You are not allowed to do this.");
    static ApiError rateLimited(long long retryAfterSeconds);
    // Never carries the cause: that goes to the log only.
    static ApiError internal();
};

}  // namespace parlune::service::http
