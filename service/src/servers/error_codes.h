/*
 * Names the error codes of the servers domain as compile-time string constants. Every value starts
 * with "moderation.", although the namespace is called servers, so search for that prefix.
 */
#pragma once

#include <string_view>

namespace parlune::service::servers::error_code {

inline constexpr std::string_view kServerNameRequired = "moderation.server_name_required";
inline constexpr std::string_view kServerNotFound = "moderation.server_not_found";
inline constexpr std::string_view kOwnerCannotLeave = "moderation.owner_cannot_leave";
inline constexpr std::string_view kMemberListCursorInvalid = "moderation.member_list_cursor_invalid";
inline constexpr std::string_view kMemberNotFound = "moderation.member_not_found";

}  // namespace parlune::service::servers::error_code
