/*
 * Turns the JSON of an upload request into a checked value, and a finished session back into JSON
 * for the client.
 */
#include "storage/upload_service.h"

#include "http/json_util.h"

namespace parlune::service::storage {

std::expected<UploadRequest, http::ApiError> UploadRequest::fromJson(const boost::json::object& body) {
    auto fileName = http::requireString(body, "fileName");
    if (!fileName) return std::unexpected(fileName.error());
    auto contentType = http::requireString(body, "contentType");
    if (!contentType) return std::unexpected(contentType.error());
    const auto size = http::requireInt64(body, "size");
    if (!size) return std::unexpected(size.error());
    // Must come before the cast below, where -1 would turn into 18446744073709551615. Zero passes
    // here; createSession() refuses it.
    if (*size < 0)
        return std::unexpected(http::ApiError::validation("size", "The size must not be negative."));
    return UploadRequest{std::move(*fileName), std::move(*contentType), static_cast<std::uint64_t>(*size)};
}

boost::json::object UploadSession::toJson() const {
    boost::json::object formFields;
    // Boost.JSON keeps insertion order, so the client sees the fields in the order the vector
    // lists them.
    for (const auto& [name, value] : fields) formFields[name] = value;
    return {{"uploadUrl", uploadUrl},
            {"fields", std::move(formFields)},
            {"objectKey", objectKey},
            {"publicUrl", publicUrl}};
}

}  // namespace parlune::service::storage
