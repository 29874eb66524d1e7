#include "auth/jwt.h"

#include <sodium.h>

#include <array>
#include <boost/json.hpp>
#include <limits>
#include <optional>

#include "auth/tokens.h"

namespace parlune::service::auth {
namespace {

namespace json = boost::json;

// Tokens travel in a header; anything this long is not one of ours and is not worth parsing.
constexpr std::size_t kMaxTokenLength = 8192;
constexpr std::size_t kJwtIdBytes = 16;

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

Mac hmacSha256(std::string_view message, std::span<const unsigned char> key) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
    Mac mac{};
    crypto_auth_hmacsha256_final(&state, mac.data());
    sodium_memzero(&state, sizeof state);
    return mac;
}

std::optional<json::object> decodeJsonObject(std::string_view part) {
    auto bytes = base64UrlDecode(part);
    if (!bytes) return std::nullopt;
    boost::system::error_code ec;
    json::value value =
        json::parse(json::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), ec);
    if (ec || !value.is_object()) return std::nullopt;
    return std::move(value.as_object());
}

std::optional<std::string> stringClaim(const json::object& claims, std::string_view name) {
    const json::value* value = claims.if_contains(name);
    if (value == nullptr || !value->is_string() || value->get_string().empty()) return std::nullopt;
    return std::string(value->get_string());
}

std::optional<std::int64_t> secondsClaim(const json::object& claims, std::string_view name) {
    const json::value* value = claims.if_contains(name);
    if (value == nullptr) return std::nullopt;
    if (const auto* i = value->if_int64()) return *i;
    if (const auto* u = value->if_uint64();
        u != nullptr && *u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(*u);
    }
    return std::nullopt;
}

std::int64_t toUnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

std::string signJwt(const AccessClaims& claims, std::span<const unsigned char> key) {
    static const std::string header = base64UrlEncode(std::string_view(R"({"alg":"HS256","typ":"JWT"})"));
    json::object payload;
    payload["sub"] = claims.subject;
    payload["sid"] = claims.sessionId;
    payload["iat"] = claims.issuedAt;
    payload["exp"] = claims.expiresAt;
    payload["jti"] = claims.tokenId;
    std::string token = header + '.' + base64UrlEncode(std::string_view(json::serialize(payload)));
    const Mac mac = hmacSha256(token, key);
    token += '.';
    token += base64UrlEncode(mac);
    return token;
}

std::expected<AccessClaims, JwtError> verifyJwt(std::string_view token, std::span<const unsigned char> key,
                                                std::chrono::system_clock::time_point now) {
    if (token.empty() || token.size() > kMaxTokenLength) return std::unexpected(JwtError::Malformed);
    const std::size_t firstDot = token.find('.');
    if (firstDot == std::string_view::npos) return std::unexpected(JwtError::Malformed);
    const std::size_t secondDot = token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return std::unexpected(JwtError::Malformed);
    }
    const std::string_view signingInput = token.substr(0, secondDot);

    const auto header = decodeJsonObject(token.substr(0, firstDot));
    if (!header) return std::unexpected(JwtError::Malformed);
    // The algorithm is fixed by the service, never chosen by the token: "none", RS256 and the rest fail.
    const json::value* alg = header->if_contains("alg");
    if (alg == nullptr || !alg->is_string() || alg->get_string() != "HS256") {
        return std::unexpected(JwtError::UnsupportedAlgorithm);
    }

    const auto signature = base64UrlDecode(token.substr(secondDot + 1));
    if (!signature || signature->size() != crypto_auth_hmacsha256_BYTES) {
        return std::unexpected(JwtError::BadSignature);
    }
    const Mac expected = hmacSha256(signingInput, key);
    if (sodium_memcmp(expected.data(), signature->data(), expected.size()) != 0) {
        return std::unexpected(JwtError::BadSignature);
    }

    const auto payload = decodeJsonObject(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payload) return std::unexpected(JwtError::Malformed);
    auto subject = stringClaim(*payload, "sub");
    auto sessionId = stringClaim(*payload, "sid");
    auto tokenId = stringClaim(*payload, "jti");
    const auto issuedAt = secondsClaim(*payload, "iat");
    const auto expiresAt = secondsClaim(*payload, "exp");
    if (!subject || !sessionId || !tokenId || !issuedAt || !expiresAt) {
        return std::unexpected(JwtError::Malformed);
    }
    if (toUnixSeconds(now) >= *expiresAt) return std::unexpected(JwtError::Expired);

    return AccessClaims{std::move(*subject), std::move(*sessionId), *issuedAt, *expiresAt,
                        std::move(*tokenId)};
}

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
    const std::int64_t now = toUnixSeconds(clock_());
    AccessClaims claims{std::string(userId), std::string(sessionId), now, now + lifetime_.count(),
                        generateOpaqueToken(kJwtIdBytes)};
    std::string token = signJwt(claims, secret_);
    return Issued{std::move(token), std::move(claims)};
}

std::expected<AccessClaims, JwtError> AccessTokenIssuer::verify(std::string_view token) const {
    return verifyJwt(token, secret_, clock_());
}

}  // namespace parlune::service::auth
