/*
 * Opens upload sessions, checks and claims uploaded objects, and builds the links to them. A
 * session is only a promise: the request is checked, a key is made, allowance is reserved for the
 * owner and a signed policy is returned as form fields for the client to send. Later the caller
 * looks the object up by key and expected prefix, and attaches it. Errors the client can act on
 * become validation or rate limit answers, while storage read failures are logged and answered as
 * internal errors.
 */
#include "storage/disk_upload_service.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <iostream>
#include <utility>

#include "storage/serving_headers.h"
#include "storage/visibility.h"

namespace parlune::service::storage {

namespace {

constexpr std::string_view kUploadPath = "/storage/uploads";

// Covers six ASCII characters and does not depend on the locale. Other blanks, such as a no-break
// space, count as text.
bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Returns a view into the argument, so the text must outlive the result. Text made only of blanks
// becomes empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, so "image/PNG" equals "image/png". Texts of different length are never
// equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// A prefix the service itself made: a valid key path outside the public namespace (a private session
// must never get a key there, and a public one gets the namespace added).
bool isValidKeyPrefix(std::string_view prefix) {
    // The slash is added so that the prefix is tested in the form it has at the front of a key.
    return isValidObjectKey(prefix) && !isPublicObjectKey(std::string(prefix) + "/");
}

// One answer for a malformed key, a key under another prefix and an object that is not there, so
// the client is not told which of them applied.
http::ApiError notUploadedHere() {
    return http::ApiError::validation("objectKey",
                                      "The object key does not name a file uploaded for this use.");
}

// The key with "<prefix>/" (in the private or the public namespace) removed, or empty when it lies
// elsewhere.
std::string_view underPrefix(std::string_view key, std::string_view prefix) {
    // The added slash stops partial matches: with prefix "avatars/12" the key
    // "avatars/12/ab/me.png" leaves "ab/me.png", while "avatars/123/ab/me.png" does not match.
    for (const bool isPublic : {false, true}) {
        std::string expected = isPublic ? std::string(kPublicKeyPrefix) : std::string();
        expected += prefix;
        expected += '/';
        if (key.starts_with(expected)) return key.substr(expected.size());
    }
    return {};
}

// The wait goes both into the error itself and into the text people read, so the two agree.
http::ApiError uploadsLimited(const UploadRefusal& refusal) {
    auto error = http::ApiError::rateLimited(refusal.retryAfter.count());
    error.message = refusal.reason == UploadRefusal::Reason::TooManyOpenSessions
                        ? "Too many uploads are waiting to be sent. "
                        : "You have uploaded too much for now. ";
    error.message += "Try again in " + std::to_string(refusal.retryAfter.count()) + " seconds.";
    return error;
}

}  // namespace

// The origin is put directly in front of paths that begin with a slash, so it should not end with
// one.
DiskUploadService::DiskUploadService(std::shared_ptr<StorageBackend> backend, std::string publicOrigin,
                                     std::uint64_t maxUploadBytes)
    : backend_(std::move(backend)), publicOrigin_(std::move(publicOrigin)), maxUploadBytes_(maxUploadBytes) {}

// All checks of the request come before the reservation, so a refused request uses none of the
// owner's allowance. The order also decides which error is reported when several apply: file name,
// size, then content type.
std::expected<UploadSession, http::ApiError> DiskUploadService::createSession(std::int64_t ownerId,
                                                                              std::string_view keyPrefix,
                                                                              const UploadRequest& request,
                                                                              const UploadRules& rules) {
    // The prefix comes from the calling code and not from the client, so a bad one is logged and
    // answered as an internal error.
    if (!isValidKeyPrefix(keyPrefix)) {
        std::cerr << "[storage] refused an upload session under the key prefix \"" << keyPrefix << "\"\n";
        return std::unexpected(http::ApiError::internal());
    }
    if (trimmed(request.fileName).empty()) {
        return std::unexpected(http::ApiError::validation("fileName", "The file name must not be blank."));
    }
    if (request.size == 0) return std::unexpected(http::ApiError::validation("size", "The file is empty."));
    // The stricter limit wins: with 10 MB in the rules and 5 MB for the service, the limit is 5
    // MB, and the error names that figure. A file of exactly the limit is accepted.
    const std::uint64_t limit = std::min(rules.maxBytes, maxUploadBytes_);
    if (request.size > limit) {
        auto error = http::ApiError::validation(
            "size", "The file is larger than the allowed " + std::to_string(limit) + " bytes.");
        error.metadata["maxBytes"] = limit;
        return std::unexpected(std::move(error));
    }
    // Trimmed, because the desktop host refuses to send a media type with surrounding white space.
    const std::string contentType(trimmed(request.contentType));
    if (!isValidMediaType(contentType)) {
        return std::unexpected(
            http::ApiError::validation("contentType", "The content type is not a valid media type."));
    }
    // An empty list accepts any valid media type. Otherwise the whole text is compared, so
    // "text/plain; charset=utf-8" does not match an entry "text/plain".
    if (!rules.allowedContentTypes.empty() &&
        std::ranges::none_of(rules.allowedContentTypes, [&](const std::string& allowed) {
            return equalsIgnoringCase(allowed, contentType);
        })) {
        auto error = http::ApiError::validation("contentType", "This type of file is not accepted here.");
        boost::json::array allowed;
        for (const auto& type : rules.allowedContentTypes) allowed.emplace_back(type);
        error.metadata["allowedContentTypes"] = std::move(allowed);
        return std::unexpected(std::move(error));
    }

    const std::string prefix =
        rules.isPublic ? std::string(kPublicKeyPrefix) + std::string(keyPrefix) : std::string(keyPrefix);
    std::string key = makeObjectKey(prefix, request.fileName);
    if (!isValidObjectKey(key)) {
        std::cerr << "[storage] could not make an object key under \"" << prefix << "\"\n";
        return std::unexpected(http::ApiError::internal());
    }
    // Read once, so the reservation and the policy expiry are based on the same moment.
    const std::int64_t now = backend_->nowSeconds();
    const UploadPolicy policy{
        key, contentType, request.size,
        now + std::chrono::duration_cast<std::chrono::seconds>(kUploadPolicyLifetime).count()};
    // The reservation is made under the object key and given the same expiry as the policy. It has
    // to succeed before anything is signed, so a refused owner never receives a usable form.
    if (auto allowed = backend_->allowance.reserve(ownerId, key, request.size, now, policy.expiresAt);
        !allowed) {
        return std::unexpected(uploadsLimited(allowed.error()));
    }
    const SignedPolicy signedPolicy = backend_->policies.sign(policy);
    UploadSession session;
    session.uploadUrl = publicOrigin_ + std::string(kUploadPath);
    session.fields = uploadFormFields(policy, signedPolicy);
    session.publicUrl = publicUrl(key);
    // Moved last, because publicUrl() still needs the key on the line before.
    session.objectKey = std::move(key);
    return session;
}

std::expected<ObjectMeta, http::ApiError> DiskUploadService::findUploaded(std::string_view objectKey,
                                                                          std::string_view keyPrefix) const {
    if (!isValidObjectKey(objectKey) || !isValidKeyPrefix(keyPrefix))
        return std::unexpected(notUploadedHere());
    // Exactly "<random>/<name>" below the prefix: a key of a nested prefix belongs to someone else.
    const std::string_view rest = underPrefix(objectKey, keyPrefix);
    // An empty rest has no slash and is refused here too, which covers a key outside the prefix.
    // "ab/me.png" passes with one slash, "sub/ab/me.png" fails with two.
    if (std::ranges::count(rest, '/') != 1) return std::unexpected(notUploadedHere());
    auto location = backend_->objects.locate(objectKey);
    if (location) return std::move(location->meta);
    // Only a read failure is the service's own problem. The other store errors mean that this key
    // has no usable object, which is the client's to correct.
    if (location.error() != StoreError::Io) return std::unexpected(notUploadedHere());
    std::cerr << "[storage] could not read the object " << objectKey << ": " << describe(location.error())
              << '\n';
    return std::unexpected(http::ApiError::internal());
}

// Checks neither the prefix nor the owner, so the caller should first match the key to its use
// with findUploaded().
std::expected<void, http::ApiError> DiskUploadService::attach(std::string_view objectKey) {
    const auto attached = backend_->unattached.attach(objectKey);
    if (attached) return {};
    if (attached.error() != StoreError::Io) return std::unexpected(notUploadedHere());
    std::cerr << "[storage] could not attach the object " << objectKey << '\n';
    return std::unexpected(http::ApiError::internal());
}

// Plain concatenation without a signature or an expiry, and without a check that the object exists
// or is public.
std::string DiskUploadService::publicUrl(std::string_view objectKey) const {
    return publicOrigin_ + std::string(kAccessPathPrefix) + std::string(objectKey);
}

// At second 1000 with a lifetime of 300 the link carries 1300, and verification refuses it from
// 1300 on.
std::string DiskUploadService::accessUrl(std::string_view objectKey, std::chrono::seconds lifetime) const {
    return publicOrigin_ + backend_->links.sign(objectKey, backend_->nowSeconds() + lifetime.count());
}

// Returns nothing, so the caller cannot learn of a failure. A read or write failure is logged, and
// other errors, such as those for a key the store does not accept, pass silently.
void DiskUploadService::remove(std::string_view objectKey) {
    const auto removed = backend_->objects.remove(objectKey);
    if (!removed && removed.error() == StoreError::Io) {
        std::cerr << "[storage] could not remove the object " << objectKey << '\n';
    }
}

}  // namespace parlune::service::storage
