#pragma once

#include <string_view>

namespace parlune::service::messages::error_code {

// The client's one text for a channel it cannot see, whether it is missing or hidden.
inline constexpr std::string_view kChannelNotFound = "voice.channel_not_found";
inline constexpr std::string_view kMessageNotFound = "messages.message_not_found";
inline constexpr std::string_view kOperationForbidden = "messages.operation_forbidden";
inline constexpr std::string_view kContentRequired = "messages.content_required";
inline constexpr std::string_view kContentInvalid = "messages.content_invalid";
inline constexpr std::string_view kReplyTargetNotFound = "messages.reply_target_not_found";

}  // namespace parlune::service::messages::error_code
