#pragma once

#include <string_view>

namespace parlune::service::friends::error_code {

// Someone who cannot be asked: no such account, a bot, or one who blocked the caller. One answer for all,
// so a block is never revealed; the client already has a text for it.
inline constexpr std::string_view kUserUnavailable = "messages.user_unavailable";
inline constexpr std::string_view kSearchQueryTooShort = "messages.search_query_too_short";
inline constexpr std::string_view kTargetSelf = "friends.target_self";
inline constexpr std::string_view kTargetBlocked = "friends.target_blocked";
inline constexpr std::string_view kAlreadyFriends = "friends.already_friends";
inline constexpr std::string_view kRequestAlreadySent = "friends.request_already_sent";
inline constexpr std::string_view kRequestAlreadyReceived = "friends.request_already_received";
inline constexpr std::string_view kRequestNotFound = "friends.request_not_found";
inline constexpr std::string_view kFriendNotFound = "friends.friend_not_found";
inline constexpr std::string_view kBlockNotFound = "friends.block_not_found";

}  // namespace parlune::service::friends::error_code
