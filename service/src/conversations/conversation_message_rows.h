#pragma once

// How the SQLite repositories of this domain read conversation messages: one projection, with the
// author and the quoted message joined in, and its reader.

#include <string_view>

#include "conversations/conversation_message_repository.h"

namespace parlune::service::db {
class Statement;
}

namespace parlune::service::conversations {

// "SELECT <message columns> FROM conversation_messages m ..."; the caller adds the condition on `m`.
inline constexpr std::string_view kSelectConversationMessages =
    "SELECT m.id, m.conversation_id, m.author_id, u.username, u.display_name, u.avatar_url, m.content,"
    " m.created_at, m.edited_at, m.deleted,"
    " q.id, q.author_id, qu.display_name, qu.avatar_url, q.content, q.deleted"
    " FROM conversation_messages m JOIN users u ON u.id = m.author_id"
    " LEFT JOIN conversation_messages q ON q.id = m.reply_to_message_id"
    " LEFT JOIN users qu ON qu.id = q.author_id ";

ConversationMessageRow readConversationMessage(const db::Statement& row);

}  // namespace parlune::service::conversations
