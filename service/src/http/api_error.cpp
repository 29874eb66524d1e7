/*
 * Builds the service's error answers: each factory fixes the HTTP status and the code, and either
 * takes the message or composes it. toJson() then turns the result into the body, which leaves the
 * status out. Codes are string_view constants, so each factory copies its own into the error.
 */
#include "http/api_error.h"

namespace parlune::service::http {

using boost::beast::http::status;

// Metadata is written even when it is empty, so a client finds all three keys in every error body.
boost::json::object ApiError::toJson() const {
    return {{"code", code}, {"message", message}, {"metadata", metadata}};
}

ApiError ApiError::notFound(std::string message) {
    return {status::not_found, std::string(error_code::kNotFound), std::move(message), {}};
}

ApiError ApiError::methodNotAllowed() {
    return {status::method_not_allowed,
            std::string(error_code::kMethodNotAllowed),
            "This method is not allowed here.",
            {}};
}

// The detail lands inside a sentence that gets its own full stop, so pass it without one. The
// client sees this text.
ApiError ApiError::invalidJson(std::string_view detail) {
    return {status::bad_request,
            std::string(error_code::kInvalidJson),
            "The request body is not valid JSON: " + std::string(detail) + ".",
            {}};
}

ApiError ApiError::validation(std::string_view field, std::string message) {
    return {
        status::bad_request, std::string(error_code::kValidation), std::move(message), {{"field", field}}};
}

// The limit goes out twice, as words in the message and as the number maxBytes, so a client need
// not parse the text.
ApiError ApiError::payloadTooLarge(std::size_t limitBytes) {
    return {status::payload_too_large,
            std::string(error_code::kPayloadTooLarge),
            "The request body is larger than " + std::to_string(limitBytes) + " bytes.",
            {{"maxBytes", limitBytes}}};
}

ApiError ApiError::unauthorized(std::string message) {
    return {status::unauthorized, std::string(error_code::kAuthenticationRequired), std::move(message), {}};
}

ApiError ApiError::forbidden(std::string message) {
    return {status::forbidden, std::string(error_code::kForbidden), std::move(message), {}};
}

// With 30, the message ends "Try again in 30 seconds." and metadata carries retryAfterSeconds as
// the number 30.
ApiError ApiError::rateLimited(long long retryAfterSeconds) {
    return {status::too_many_requests,
            std::string(error_code::kRateLimited),
            "Too many requests. Try again in " + std::to_string(retryAfterSeconds) + " seconds.",
            {{"retryAfterSeconds", retryAfterSeconds}}};
}

ApiError ApiError::internal() {
    return {status::internal_server_error,
            std::string(error_code::kInternal),
            "An unexpected error occurred.",
            {}};
}

}  // namespace parlune::service::http
