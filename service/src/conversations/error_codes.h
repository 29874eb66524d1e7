#pragma once

#include <string_view>

namespace parlune::service::conversations::error_code {

// The client's one text for a conversation it cannot see.
inline constexpr std::string_view kConversationNotFound = "voice.conversation_not_found";

}  // namespace parlune::service::conversations::error_code
