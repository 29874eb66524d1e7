/*
 * Turns a conversation id given as text into the stored row, provided the user is a member, and
 * maps storage errors to API errors.
 */
#include "conversations/conversation_lookup.h"

#include <utility>

#include "conversations/conversation_errors.h"
#include "http/json_util.h"

namespace parlune::service::conversations {

std::expected<ConversationRow, http::ApiError> openForMember(ConversationRepository& conversations,
                                                             std::string_view conversationId,
                                                             std::int64_t userId) {
    const auto id = http::idFromString(conversationId);
    if (!id) return std::unexpected(conversationNotFound());
    auto conversation = conversations.findForMember(*id, userId);
    if (!conversation) return std::unexpected(storageFailed(conversation.error()));
    // The outer value separates storage errors from answers; the optional inside it is empty when
    // no conversation matched this id and user.
    if (!*conversation) return std::unexpected(conversationNotFound());
    return std::move(**conversation);
}

}  // namespace parlune::service::conversations
