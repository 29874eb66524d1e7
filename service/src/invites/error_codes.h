/*
 * Machine-readable codes that the terms reader and the route handlers put into error answers, next
 * to a status and a message. Clients receive them verbatim, so changing a value here changes what
 * the API answers.
 */
#pragma once

#include <string_view>

namespace parlune::service::invites::error_code {

inline constexpr std::string_view kNotFound = "invites.not_found";
inline constexpr std::string_view kExpired = "invites.expired";
inline constexpr std::string_view kMaxUsesExceeded = "invites.max_uses_exceeded";
inline constexpr std::string_view kAlreadyMember = "invites.already_member";
inline constexpr std::string_view kServerBanned = "invites.server_banned";
inline constexpr std::string_view kServerNotFound = "invites.server_not_found";
inline constexpr std::string_view kExpiryInvalid = "invites.expiry_invalid";
inline constexpr std::string_view kMaxUsesInvalid = "invites.max_uses_invalid";

}  // namespace parlune::service::invites::error_code
