#pragma once

// Finding a conversation for one of its members, for every domain that serves conversation routes.

#include <cstdint>
#include <expected>
#include <string_view>

#include "conversations/conversation_repository.h"
#include "http/api_error.h"

namespace parlune::service::conversations {

// The conversation when `userId` takes part in it. A malformed id, a conversation that does not exist
// and one the user is not in all answer the same "not found", so ids cannot be probed.
std::expected<ConversationRow, http::ApiError> openForMember(ConversationRepository& conversations,
                                                             std::string_view conversationId,
                                                             std::int64_t userId);

}  // namespace parlune::service::conversations
