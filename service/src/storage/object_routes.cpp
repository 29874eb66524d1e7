/*
 * Serves stored objects over GET and HEAD. A request passes three gates in a fixed order: the key
 * must be well formed, the caller must be allowed to read it, and only then is the store asked
 * where the content lies. The answer is built from the content file and the stored type and name.
 * The handlers share one read-only backend.
 */
#include "storage/object_routes.h"

#include <iostream>
#include <utility>

#include "storage/error_codes.h"
#include "storage/serving_headers.h"
#include "storage/visibility.h"

namespace parlune::service::storage {

namespace {

namespace bhttp = boost::beast::http;

http::ApiError storageError(bhttp::status status, std::string_view code, std::string message) {
    return {status, std::string(code), std::move(message), {}};
}

// Answers the same whether or not the object exists: a private key reveals nothing without a signature.
std::expected<void, http::ApiError> checkAccess(const StorageBackend& backend, std::string_view key,
                                                const http::Request& request) {
    // Public keys return before the link is examined, so a stale or broken signature in the query
    // does no harm there.
    if (isPublicObjectKey(key)) return {};
    // The check takes the request target as it was sent, query included, and the backend's own
    // clock.
    const auto granted = backend.links.verify(request.raw().target(), backend.nowSeconds());
    if (granted) return {};
    if (granted.error() == AccessUrlError::Expired) {
        return std::unexpected(storageError(bhttp::status::forbidden, error_code::kAccessExpired,
                                            "The access link has expired; request a new one."));
    }
    return std::unexpected(storageError(bhttp::status::forbidden, error_code::kAccessDenied,
                                        "This file can only be read through a valid access link."));
}

http::HandlerResult serveObject(const StorageBackend& backend, const http::Request& request) {
    const std::string_view key = request.pathParam("key");
    if (!isValidObjectKey(key)) {
        return std::unexpected(storageError(bhttp::status::bad_request, error_code::kKeyInvalid,
                                            "The object key is not valid."));
    }
    if (auto allowed = checkAccess(backend, key, request); !allowed) return std::unexpected(allowed.error());

    auto location = backend.objects.locate(key);
    if (!location) {
        // Only a store failure is logged and answered as an internal error. A missing object is an
        // ordinary 404, seen only by callers who passed the access check.
        if (location.error() == StoreError::Io) {
            std::cerr << "[storage] could not read the object " << key << '\n';
            return std::unexpected(http::ApiError::internal());
        }
        return std::unexpected(
            storageError(bhttp::status::not_found, error_code::kObjectNotFound, "No file is stored here."));
    }

    // The content type starts empty and is filled in by the loop below from servingHeaders.
    auto response = http::Response::fromFile(std::move(location->contentPath), "");
    for (auto& [name, value] : servingHeaders(location->meta.contentType, location->meta.fileName)) {
        if (name == "Content-Type") {
            response.contentType = std::move(value);
        } else if (name != "X-Content-Type-Options") {  // the response writer sets it on every answer
            response.withHeader(std::move(name), std::move(value));
        }
    }
    // Keys are written once, so a public object never changes under its URL; signed links are personal.
    response.withHeader("Cache-Control",
                        isPublicObjectKey(key) ? "public, max-age=3600" : "private, no-store");
    return response;
}

}  // namespace

void registerObjectRoutes(http::Router& router, std::shared_ptr<const StorageBackend> backend) {
    // HEAD uses the same handler as GET, so both apply the same checks.
    for (const auto method : {bhttp::verb::get, bhttp::verb::head}) {
        // The route itself is anonymous, so checkAccess alone guards private keys. The handler
        // holds its own shared_ptr, which keeps the backend alive as long as the handler.
        router.add(
            method, "/storage/*key",
            [backend](http::Request& request) { return serveObject(*backend, request); },
            http::RouteOptions::anonymous());
    }
}

}  // namespace parlune::service::storage
