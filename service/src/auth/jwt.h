#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "auth/clock.h"

namespace parlune::service::auth {

// The claims of an access token. Times are whole seconds since the Unix epoch.
struct AccessClaims {
    std::string subject;         // sub: the user id
    std::string sessionId;       // sid: the session (refresh token family) the token was issued for
    std::int64_t issuedAt = 0;   // iat
    std::int64_t expiresAt = 0;  // exp
    std::string tokenId;         // jti: random, lets a single token be told apart in logs

    bool operator==(const AccessClaims&) const = default;
};

enum class JwtError {
    Malformed,             // not three base64url parts of JSON objects, or claims missing or mistyped
    UnsupportedAlgorithm,  // anything but HS256, "none" included
    BadSignature,          // signed with another key, or header or claims changed after signing
    Expired,               // well-formed and authentic, but exp has passed
};

// Expired tokens are the only ones a client can cure by refreshing; every other failure is a forgery or
// a bug and is answered the same way.
inline bool isExpired(JwtError error) {
    return error == JwtError::Expired;
}

// HS256 over "header.claims" with an HMAC-SHA-256 key of any length.
std::string signJwt(const AccessClaims& claims, std::span<const unsigned char> key);
std::expected<AccessClaims, JwtError> verifyJwt(std::string_view token, std::span<const unsigned char> key,
                                                std::chrono::system_clock::time_point now);

// Issues and checks the service's access tokens with one secret and lifetime.
class AccessTokenIssuer {
  public:
    // Shorter secrets would make the HMAC key guessable offline from any token.
    static constexpr std::size_t kMinimumSecretBytes = 32;
    static constexpr std::chrono::seconds kDefaultLifetime{15 * 60};

    enum class ConfigError { SecretTooShort, LifetimeNotPositive };

    static std::expected<AccessTokenIssuer, ConfigError> create(
        std::span<const unsigned char> secret, std::chrono::seconds lifetime = kDefaultLifetime,
        WallClock clock = systemWallClock());

    struct Issued {
        std::string token;
        AccessClaims claims;
    };
    Issued issue(std::string_view userId, std::string_view sessionId) const;
    std::expected<AccessClaims, JwtError> verify(std::string_view token) const;

    std::chrono::seconds lifetime() const { return lifetime_; }

  private:
    AccessTokenIssuer(std::vector<unsigned char> secret, std::chrono::seconds lifetime, WallClock clock);

    std::vector<unsigned char> secret_;
    std::chrono::seconds lifetime_;
    WallClock clock_;
};

}  // namespace parlune::service::auth
