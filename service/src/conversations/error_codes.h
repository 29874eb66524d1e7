#pragma once

#include <string_view>

namespace parlune::service::conversations::error_code {

// The client's one text for a conversation it cannot see.
inline constexpr std::string_view kConversationNotFound = "voice.conversation_not_found";
// Conversation messages read as messages: the client shares these texts with channels.
inline constexpr std::string_view kDirectMessageBlocked = "messages.direct_message_blocked";
inline constexpr std::string_view kUserUnavailable = "messages.user_unavailable";

}  // namespace parlune::service::conversations::error_code
