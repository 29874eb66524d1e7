/*
 * Issues and checks the access tokens of the service. Signing and parsing of the token text are
 * left to signed_claims.h; this code maps the claims to and from JSON, insists that all five are
 * present and applies the expiry. The issuer binds these steps to one secret, lifetime and clock,
 * so the tokens it issues verify against the same settings.
 */
#include "auth/jwt.h"

#include <boost/json.hpp>
#include <optional>

#include "auth/signed_claims.h"
#include "auth/tokens.h"

namespace parlune::service::auth {
namespace {

namespace json = boost::json;

constexpr std::size_t kJwtIdBytes = 16;

// A claim that is absent, not a string or empty counts as missing.
std::optional<std::string> stringClaim(const json::object& claims, std::string_view name) {
    const json::value* value = claims.if_contains(name);
    if (value == nullptr || !value->is_string() || value->get_string().empty()) return std::nullopt;
    return std::string(value->get_string());
}

// Drops the fraction of a second: 1000.9 becomes 1000.
std::int64_t toUnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

std::string signJwt(const AccessClaims& claims, std::span<const unsigned char> key) {
    json::object payload;
    payload["sub"] = claims.subject;
    payload["sid"] = claims.sessionId;
    payload["iat"] = claims.issuedAt;
    payload["exp"] = claims.expiresAt;
    payload["jti"] = claims.tokenId;
    return signClaims(payload, key);
}

// The claims are read only after verifyClaims has accepted the token, and expiry is tested last.
// Expired therefore means that everything else was in order, which lets a caller tell a stale
// token from a bad one.
std::expected<AccessClaims, JwtError> verifyJwt(std::string_view token, std::span<const unsigned char> key,
                                                std::chrono::system_clock::time_point now) {
    auto payload = verifyClaims(token, key);
    if (!payload) {
        switch (payload.error()) {
            case SignedClaimsError::UnsupportedAlgorithm:
                return std::unexpected(JwtError::UnsupportedAlgorithm);
            case SignedClaimsError::BadSignature:
                return std::unexpected(JwtError::BadSignature);
            case SignedClaimsError::Malformed:
                // Leaves the switch for the Malformed return below.
                break;
        }
        return std::unexpected(JwtError::Malformed);
    }
    auto subject = stringClaim(*payload, "sub");
    auto sessionId = stringClaim(*payload, "sid");
    auto tokenId = stringClaim(*payload, "jti");
    const auto issuedAt = secondsClaim(*payload, "iat");
    const auto expiresAt = secondsClaim(*payload, "exp");
    if (!subject || !sessionId || !tokenId || !issuedAt || !expiresAt) {
        return std::unexpected(JwtError::Malformed);
    }
    // The expiry second itself is already too late: with exp 1900 a token passes at 1899.9 and
    // fails at 1900.
    if (toUnixSeconds(now) >= *expiresAt) return std::unexpected(JwtError::Expired);

    return AccessClaims{std::move(*subject), std::move(*sessionId), *issuedAt, *expiresAt,
                        std::move(*tokenId)};
}

// The constructor is private, so an issuer made from raw settings has passed both checks. The
// secret is copied, and the caller's buffer need not outlive the call.
std::expected<AccessTokenIssuer, AccessTokenIssuer::ConfigError> AccessTokenIssuer::create(
    std::span<const unsigned char> secret, std::chrono::seconds lifetime, WallClock clock) {
    if (secret.size() < kMinimumSecretBytes) return std::unexpected(ConfigError::SecretTooShort);
    if (lifetime <= std::chrono::seconds::zero()) return std::unexpected(ConfigError::LifetimeNotPositive);
    return AccessTokenIssuer(std::vector<unsigned char>(secret.begin(), secret.end()), lifetime,
                             std::move(clock));
}

AccessTokenIssuer::AccessTokenIssuer(std::vector<unsigned char> secret, std::chrono::seconds lifetime,
                                     WallClock clock)
    : secret_(std::move(secret)), lifetime_(lifetime), clock_(std::move(clock)) {}

AccessTokenIssuer::Issued AccessTokenIssuer::issue(std::string_view userId,
                                                   std::string_view sessionId) const {
    // One clock reading serves both times: issued at 1000 with the default 900 seconds, the token
    // expires at 1900.
    const std::int64_t now = toUnixSeconds(clock_());
    AccessClaims claims{std::string(userId), std::string(sessionId), now, now + lifetime_.count(),
                        generateOpaqueToken(kJwtIdBytes)};
    std::string token = signJwt(claims, secret_);
    // The claims are moved only now because signing above still reads them.
    return Issued{std::move(token), std::move(claims)};
}

std::expected<AccessClaims, JwtError> AccessTokenIssuer::verify(std::string_view token) const {
    return verifyJwt(token, secret_, clock_());
}

}  // namespace parlune::service::auth
