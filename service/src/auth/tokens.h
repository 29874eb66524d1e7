#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::auth {

// 32 random bytes: refresh tokens and hand-off codes cannot be guessed.
inline constexpr std::size_t kOpaqueTokenBytes = 32;

// Unpadded base64url, the alphabet of JWT parts and of the opaque tokens.
std::string base64UrlEncode(std::span<const unsigned char> bytes);
std::string base64UrlEncode(std::string_view text);
// Strict: padding, other alphabets and non-zero trailing bits are refused.
std::optional<std::vector<unsigned char>> base64UrlDecode(std::string_view text);

// A random opaque token (refresh token, hand-off code), base64url of `bytes` random bytes.
std::string generateOpaqueToken(std::size_t bytes = kOpaqueTokenBytes);

// The form a token is stored in: lower-case hex SHA-256. The plain token is never stored, so a copy of
// the database cannot be replayed.
std::string hashToken(std::string_view token);

// Equality whose duration does not depend on where the inputs differ (only on their lengths).
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace parlune::service::auth
