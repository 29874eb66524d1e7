/*
 * Sets a user's avatar in two requests and clears it in one. The first request returns an upload
 * session under the user's own key prefix, and the client sends the file to storage itself. The
 * second brings the object key back, which is checked and attached before its URL is stored.
 * Setting and clearing end in the same helper, which swaps the record, removes the replaced object
 * and announces the profile.
 */
#include <algorithm>

#include "app/service_registry.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "storage/upload_service.h"
#include "users/user_json.h"
#include "users/users_handlers.h"

namespace parlune::service::users {
namespace {

// The limit is 8 << 20 = 8388608 bytes (8 MiB). Both steps use these rules: creating a session
// passes them on, and completing one checks the stored type against the same list. The final true
// makes the object public, which publicUrl() needs.
storage::UploadRules avatarRules() {
    return {std::uint64_t{8} << 20U, {"image/png", "image/jpeg", "image/webp"}, true};
}

// Keys are made here, never taken from the client: a user completes only their own uploads.
std::string avatarPrefix(std::int64_t userId) {
    // User 42 gets "avatars/42", without a trailing slash: findUploaded() matches on the prefix
    // plus "/", so a key under "avatars/421/" does not pass for user 42.
    return "avatars/" + http::idToString(userId);
}

std::expected<std::shared_ptr<storage::UploadService>, http::ApiError> uploadService(
    const UsersDomain& domain) {
    if (auto service = domain.services.find<storage::UploadService>()) return service;
    return std::unexpected(http::ApiError{boost::beast::http::status::service_unavailable,
                                          "common.storage_unavailable",
                                          "File storage is not available.",
                                          {}});
}

// Stores the new avatar (or none), removes the object it replaces and tells the user's other devices and
// servers.
http::HandlerResult replaceAvatar(UsersDomain& domain, const UserRecord& user,
                                  const std::optional<std::string>& url,
                                  const std::optional<std::string>& objectKey) {
    // The record changes first and yields the key it held before. If this fails, the old object
    // has not been touched and the old avatar still works.
    auto replaced = domain.users->replaceAvatar(user.id, url, objectKey);
    if (!replaced) return std::unexpected(db::apiFailure("users", replaced.error()));
    // Nothing is removed when there was no earlier avatar, or when the same key is completed
    // twice: the second call gets its own key back, and removing it would delete the avatar in
    // use.
    if (*replaced && *replaced != objectKey) {
        if (auto storage = domain.services.find<storage::UploadService>()) storage->remove(**replaced);
    }
    // Read again because `user` was loaded before the change; the event and the response must
    // carry the new avatar.
    auto updated = domain.users->findById(user.id);
    if (!updated) return std::unexpected(db::apiFailure("users", updated.error()));
    if (!*updated) return std::unexpected(http::ApiError::unauthorized("The account no longer exists."));
    domain.events.profileUpdated(**updated);
    return http::Response::json(userJson(**updated, domain.services));
}

}  // namespace

http::HandlerResult createAvatarUploadSession(UsersDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto upload = storage::UploadRequest::fromJson(*body);
    if (!upload) return std::unexpected(upload.error());
    auto user = domain.currentUser(request);
    if (!user) return std::unexpected(user.error());
    auto storage = uploadService(domain);
    if (!storage) return std::unexpected(storage.error());
    auto session = (*storage)->createSession(user->id, avatarPrefix(user->id), *upload, avatarRules());
    if (!session) return std::unexpected(session.error());
    return http::Response::json(session->toJson());
}

http::HandlerResult completeAvatarUpload(UsersDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto objectKey = http::requireString(*body, "objectKey");
    if (!objectKey) return std::unexpected(objectKey.error());
    auto user = domain.currentUser(request);
    if (!user) return std::unexpected(user.error());
    auto storage = uploadService(domain);
    if (!storage) return std::unexpected(storage.error());

    // The prefix is rebuilt from the signed-in user, so a key from another user's upload ends here
    // as a validation error.
    auto stored = (*storage)->findUploaded(*objectKey, avatarPrefix(user->id));
    if (!stored) return std::unexpected(stored.error());
    // Kept in a local so that find() and end() work on one vector; two avatarRules() calls would
    // give iterators into different ones.
    const auto allowed = avatarRules().allowedContentTypes;
    if (std::ranges::find(allowed, stored->contentType) == allowed.end()) {
        return std::unexpected(
            http::ApiError::validation("objectKey", "An avatar must be a PNG, JPEG or WebP image."));
    }
    // Attached after the checks, so a refused object stays unattached and is cleaned up later, and
    // before the key is stored, so the record does not point at an object that may still expire.
    if (auto kept = (*storage)->attach(*objectKey); !kept) return std::unexpected(kept.error());
    return replaceAvatar(domain, *user, (*storage)->publicUrl(*objectKey), *objectKey);
}

http::HandlerResult deleteAvatar(UsersDomain& domain, http::Request& request) {
    auto user = domain.currentUser(request);
    if (!user) return std::unexpected(user.error());
    return replaceAvatar(domain, *user, std::nullopt, std::nullopt);
}

}  // namespace parlune::service::users
