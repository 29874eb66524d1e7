#pragma once

// The HS256 JWS compact form both kinds of token the service signs share: the access tokens of jwt.h and
// the LiveKit room tokens of the voice domain. What the claims mean is each caller's business.

#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace parlune::service::auth {

enum class SignedClaimsError {
    Malformed,             // not three base64url parts of JSON objects
    UnsupportedAlgorithm,  // a header naming anything but HS256, "none" included
    BadSignature,          // signed with another key, or header or claims changed after signing
};

// Tokens travel in headers and query strings; anything longer is not one of ours and is not parsed.
inline constexpr std::size_t kMaxSignedTokenLength = 8192;

// header.claims.signature with the fixed header {"alg":"HS256","typ":"JWT"}.
std::string signClaims(const boost::json::object& claims, std::span<const unsigned char> key);

// The claims of an authentic token. The structure and the algorithm are checked before the signature,
// and the claims are decoded only once the signature holds.
std::expected<boost::json::object, SignedClaimsError> verifyClaims(std::string_view token,
                                                                   std::span<const unsigned char> key);

// A time claim (exp, nbf, iat): whole seconds since the Unix epoch that fit a signed 64-bit number.
std::optional<std::int64_t> secondsClaim(const boost::json::object& claims, std::string_view name);

}  // namespace parlune::service::auth
