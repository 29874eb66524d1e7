/*
 * Signs and checks three-part tokens with libsodium's HMAC-SHA256. Signing and checking both
 * compute the MAC over the encoded text "header.claims", never over re-serialised JSON, so key
 * order and spacing in the JSON cannot upset a valid signature. Expiry is not judged here:
 * secondsClaim only extracts a number for the caller to compare.
 */
#include "auth/signed_claims.h"

#include <sodium.h>

#include <array>
#include <boost/json.hpp>
#include <limits>

#include "auth/tokens.h"

namespace parlune::service::auth {
namespace {

namespace json = boost::json;

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

// The init/update/final calls accept a key of any length, where libsodium's one-shot function
// expects a fixed size. The state is wiped before returning because it is derived from the key.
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

// Empty for bad base64url, for text that is not JSON and for JSON that is not an object, such as
// an array. The error_code overload reports a syntax error through `ec` instead of throwing.
std::optional<json::object> decodeJsonObject(std::string_view part) {
    auto bytes = base64UrlDecode(part);
    if (!bytes) return std::nullopt;
    boost::system::error_code ec;
    json::value value =
        json::parse(json::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), ec);
    if (ec || !value.is_object()) return std::nullopt;
    return std::move(value.as_object());
}

}  // namespace

std::string signClaims(const json::object& claims, std::span<const unsigned char> key) {
    static const std::string header = base64UrlEncode(std::string_view(R"({"alg":"HS256","typ":"JWT"})"));
    std::string token = header + '.' + base64UrlEncode(std::string_view(json::serialize(claims)));
    const Mac mac = hmacSha256(token, key);
    token += '.';
    token += base64UrlEncode(mac);
    return token;
}

std::expected<json::object, SignedClaimsError> verifyClaims(std::string_view token,
                                                            std::span<const unsigned char> key) {
    if (token.empty() || token.size() > kMaxSignedTokenLength)
        return std::unexpected(SignedClaimsError::Malformed);
    const std::size_t firstDot = token.find('.');
    if (firstDot == std::string_view::npos) return std::unexpected(SignedClaimsError::Malformed);
    const std::size_t secondDot = token.find('.', firstDot + 1);
    // Exactly two dots are allowed: "a.b.c" passes, "a.b" and "a.b.c.d" do not.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return std::unexpected(SignedClaimsError::Malformed);
    }
    const std::string_view signingInput = token.substr(0, secondDot);

    const auto header = decodeJsonObject(token.substr(0, firstDot));
    if (!header) return std::unexpected(SignedClaimsError::Malformed);
    // The algorithm is fixed by the service, never chosen by the token: "none", RS256 and the rest fail.
    const json::value* alg = header->if_contains("alg");
    if (alg == nullptr || !alg->is_string() || alg->get_string() != "HS256") {
        return std::unexpected(SignedClaimsError::UnsupportedAlgorithm);
    }

    const auto signature = base64UrlDecode(token.substr(secondDot + 1));
    // The length must be settled before the comparison below, which reads the full MAC length from
    // both buffers.
    if (!signature || signature->size() != crypto_auth_hmacsha256_BYTES) {
        return std::unexpected(SignedClaimsError::BadSignature);
    }
    const Mac expected = hmacSha256(signingInput, key);
    // sodium_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of a signature matched.
    if (sodium_memcmp(expected.data(), signature->data(), expected.size()) != 0) {
        return std::unexpected(SignedClaimsError::BadSignature);
    }

    // In "ab.cde.f" the dots are at 2 and 6, so the claims start at 3 and run for 6 - 2 - 1 = 3
    // characters.
    auto claims = decodeJsonObject(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!claims) return std::unexpected(SignedClaimsError::Malformed);
    return std::move(*claims);
}

std::optional<std::int64_t> secondsClaim(const json::object& claims, std::string_view name) {
    const json::value* value = claims.if_contains(name);
    if (value == nullptr) return std::nullopt;
    if (const auto* i = value->if_int64()) return *i;
    // Boost.JSON keeps signed and unsigned integers apart, so an unsigned value is accepted too as
    // long as the cast cannot overflow. Fractions, strings and larger numbers end up empty, just
    // like an absent claim.
    if (const auto* u = value->if_uint64();
        u != nullptr && *u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(*u);
    }
    return std::nullopt;
}

}  // namespace parlune::service::auth
