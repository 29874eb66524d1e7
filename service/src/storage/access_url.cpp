/*
 * Makes and checks links that grant access to one stored object until a given second. Signing
 * joins the key and the expiry into one message and appends its MAC as a query parameter;
 * verification takes the link apart, rebuilds the same message from the received text and
 * compares. Both sides use one key derived from the service secret, so no record of issued links
 * is kept here.
 */
#include "storage/access_url.h"

#include <boost/url.hpp>
#include <charconv>
#include <optional>

#include "storage/object_store.h"

namespace parlune::service::storage {

namespace {

constexpr std::string_view kPurpose = "parlune.storage.access-url.v1";
constexpr std::size_t kMaxExpiresDigits = 18;

// The separator keeps the two parts apart: without it key "a1" with "2" and key "a" with "12"
// would both give "a12".
std::string signedMessage(std::string_view key, std::string_view expires) {
    std::string message(key);
    message += '|';
    message += expires;
    return message;
}

// Accepts only a whole decimal number that is not negative. Eighteen digits always fit in 64
// signed bits, whose maximum has nineteen. Text such as "12x" fails because parsing stops before
// its end.
std::optional<std::int64_t> parseExpires(std::string_view text) {
    if (text.empty() || text.size() > kMaxExpiresDigits) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::string_view describe(AccessUrlError error) {
    switch (error) {
        case AccessUrlError::Malformed:
            return "the access link is malformed";
        case AccessUrlError::BadSignature:
            return "the access link signature does not match";
        case AccessUrlError::Expired:
            return "the access link has expired";
    }
    // Reached only for a value outside the enumerators.
    return "the access link is invalid";
}

AccessUrlSigner::AccessUrlSigner(std::string_view serviceSecret)
    : key_(SigningKey::derive(serviceSecret, kPurpose)) {}

// Does not check the key, so the caller must pass a valid object key; verify() answers Malformed
// for a link made with another one.
std::string AccessUrlSigner::sign(std::string_view key, std::int64_t expiresAt) const {
    const std::string expires = std::to_string(expiresAt);
    return std::string(kAccessPathPrefix) + std::string(key) + "?expires=" + expires +
           "&signature=" + key_.macHex(signedMessage(key, expires));
}

// Checks the form first, then the signature and last the time, so Expired is reported only for a
// link whose signature matched.
std::expected<std::string, AccessUrlError> AccessUrlSigner::verify(std::string_view target,
                                                                   std::int64_t now) const {
    const auto url = boost::urls::parse_origin_form(target);
    if (!url) return std::unexpected(AccessUrlError::Malformed);
    // Keys need no escaping, so the encoded path is taken as it stands: "%2e%2e" stays invalid.
    const std::string_view path = url->encoded_path();
    if (!path.starts_with(kAccessPathPrefix)) return std::unexpected(AccessUrlError::Malformed);
    const std::string_view key = path.substr(kAccessPathPrefix.size());
    if (!isValidObjectKey(key)) return std::unexpected(AccessUrlError::Malformed);

    std::optional<std::string> expires;
    std::optional<std::string> signature;
    for (const auto& param : url->params()) {
        std::optional<std::string>* slot = param.key == "expires"     ? &expires
                                           : param.key == "signature" ? &signature
                                                                      : nullptr;
        // Other query parameters are skipped; they are not part of the signed message.
        if (slot == nullptr) continue;
        if (slot->has_value()) return std::unexpected(AccessUrlError::Malformed);  // repeated: ambiguous
        *slot = param.value;
    }
    if (!expires || !signature) return std::unexpected(AccessUrlError::Malformed);
    const auto expiresAt = parseExpires(*expires);
    if (!expiresAt) return std::unexpected(AccessUrlError::Malformed);
    // Uses the expiry text as received, not the parsed number, so "0100" does not match a
    // signature made for "100".
    if (!key_.verifyHex(signedMessage(key, *expires), *signature)) {
        return std::unexpected(AccessUrlError::BadSignature);
    }
    if (now >= *expiresAt) return std::unexpected(AccessUrlError::Expired);
    return std::string(key);
}

}  // namespace parlune::service::storage
