#pragma once

// Upload sessions and object URLs, for the domains that take files (avatars, attachments, icons, emojis).
// Files never pass through the API: a domain hands out a session, the client POSTs the file straight to
// storage, and then hands the object key back to the domain, which checks it with findUploaded() and,
// once it keeps the key, calls attach(). An upload never attached is removed after a while.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/api_error.h"
#include "storage/object_store.h"

namespace parlune::service::storage {

// The body of every upload-session request.
struct UploadRequest {
    std::string fileName;
    std::string contentType;
    std::uint64_t size = 0;

    // fileName, contentType and size from a JSON body; missing or mistyped members answer a validation
    // error naming the member.
    static std::expected<UploadRequest, http::ApiError> fromJson(const boost::json::object& body);
};

// What a domain allows for one kind of upload.
struct UploadRules {
    std::uint64_t maxBytes = 0;
    // Exact media types accepted; empty accepts any valid media type.
    std::vector<std::string> allowedContentTypes;
    // Public objects (avatars, icons, emojis) are readable by anyone at publicUrl; private ones
    // (attachments) only through short-lived signed access URLs.
    bool isPublic = false;
};

struct UploadSession {
    std::string uploadUrl;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order a browser must send them
    std::string objectKey;
    std::string publicUrl;

    // {uploadUrl, fields (object, in order), objectKey, publicUrl}
    [[nodiscard]] boost::json::object toJson() const;
};

class UploadService {
  public:
    virtual ~UploadService() = default;

    // A presigned upload of one file under "<keyPrefix>/<random>/<file name>" for the user `ownerId`.
    // `keyPrefix` is made by the service (e.g. "avatars/42"), never taken from a request. Refuses a blank
    // name, a size of 0 or over the rules' limit, and a content type the rules do not allow; and answers
    // 429 (common.rate_limited) when the user has too many sessions open or has used up the bytes of the
    // current window.
    virtual std::expected<UploadSession, http::ApiError> createSession(std::int64_t ownerId,
                                                                       std::string_view keyPrefix,
                                                                       const UploadRequest& request,
                                                                       const UploadRules& rules) = 0;

    // The stored object under `objectKey` when it exists and the key lies under "<keyPrefix>/"; otherwise
    // a validation error on `objectKey` (a key from somewhere else, or a file never uploaded).
    [[nodiscard]] virtual std::expected<ObjectMeta, http::ApiError> findUploaded(
        std::string_view objectKey, std::string_view keyPrefix) const = 0;

    // The object is in use (a message, an avatar) and must stay; call it after every other check passed,
    // just before storing the key. A validation error on `objectKey` when the object is gone: it was never
    // uploaded, or it waited too long and was removed.
    virtual std::expected<void, http::ApiError> attach(std::string_view objectKey) = 0;

    // The lasting URL of a public object, absolute on the service's public origin.
    [[nodiscard]] virtual std::string publicUrl(std::string_view objectKey) const = 0;
    // A signed, absolute URL that reads the object until `lifetime` has passed.
    [[nodiscard]] virtual std::string accessUrl(std::string_view objectKey,
                                                std::chrono::seconds lifetime) const = 0;

    // Deletes an object that is no longer referenced (a replaced avatar); unknown keys are ignored.
    virtual void remove(std::string_view objectKey) = 0;
};

}  // namespace parlune::service::storage
