/*
 * Builds a message from the current result row, matching columns to fields by position.
 */
#include "conversations/conversation_message_rows.h"

#include "db/statement.h"

namespace parlune::service::conversations {

ConversationMessageRow readConversationMessage(const db::Statement& row) {
    // The numbers follow the column order of kSelectConversationMessages; a column inserted there
    // shifts the ones after it here.
    ConversationMessageRow message{row.columnInt64(0), row.columnInt64(1), row.columnInt64(2),
                                   row.columnText(3),  row.columnText(4),  row.columnOptionalText(5),
                                   row.columnText(6),  row.columnText(7),  row.columnOptionalText(8),
                                   row.columnBool(9),  std::nullopt};
    // Column 10 is q.id, null when the left join found no quoted message.
    if (!row.columnIsNull(10)) {
        message.replyTo =
            messages::ReplyRow{row.columnInt64(10),        row.columnInt64(11), row.columnText(12),
                               row.columnOptionalText(13), row.columnText(14),  row.columnBool(15)};
    }
    return message;
}

}  // namespace parlune::service::conversations
