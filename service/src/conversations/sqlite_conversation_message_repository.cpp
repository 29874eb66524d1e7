/*
 * Stores conversation messages in SQLite and reads them back through one shared select, so each
 * row comes out in the same shape. Ids double as the paging order: a page is asked for relative to
 * a message id and is returned oldest first. Deleting only sets a flag, and the reads and updates
 * here skip flagged rows. Each lookup also names the conversation, so a message id from another
 * conversation finds nothing.
 */
#include <algorithm>
#include <limits>

#include "conversations/conversation_message_repository.h"
#include "conversations/conversation_message_rows.h"
#include "db/connection.h"
#include "db/statement.h"

namespace parlune::service::conversations {
namespace {

// The condition brings its own WHERE and may carry ORDER BY and LIMIT; it is appended without a
// separator and must use the alias m.
std::string selectWhere(std::string_view condition) {
    return std::string(kSelectConversationMessages) + std::string(condition);
}

// Works on the caller's connection instead of taking a lease, which lets create() read its row
// inside the still open transaction. Deleted, unknown and foreign ids all give nullopt, not an
// error.
std::expected<std::optional<ConversationMessageRow>, db::DbError> findOn(db::Connection& connection,
                                                                         std::int64_t conversationId,
                                                                         std::int64_t messageId) {
    auto rows =
        connection.prepare(selectWhere("WHERE m.id = ?1 AND m.conversation_id = ?2 AND m.deleted = 0"));
    if (!rows) return std::unexpected(rows.error());
    rows->bind(1, messageId).bind(2, conversationId);
    auto step = rows->step();
    if (!step) return std::unexpected(step.error());
    if (!*step) return std::nullopt;
    return readConversationMessage(*rows);
}

class SqliteConversationMessageRepository final : public ConversationMessageRepository {
  public:
    explicit SqliteConversationMessageRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<ConversationMessageRow>, db::DbError> olderThan(
        std::int64_t conversationId, std::optional<std::int64_t> before, std::int64_t count) override {
        auto lease = database_.lease();
        // Descending order makes LIMIT keep the messages closest to the cursor. With ids 1 to 10,
        // before 8 and count 3 it picks 7, 6, 5, which the reverse below turns into 5, 6, 7;
        // ascending order would have picked 1, 2, 3.
        auto rows = lease->prepare(selectWhere(
            "WHERE m.conversation_id = ?1 AND m.deleted = 0 AND m.id < ?2 ORDER BY m.id DESC LIMIT ?3"));
        if (!rows) return std::unexpected(rows.error());
        // Without a cursor the largest id bound lets the newest page through.
        rows->bind(1, conversationId)
            .bind(2, before.value_or(std::numeric_limits<std::int64_t>::max()))
            .bind(3, count);
        auto messages = rows->collect(readConversationMessage);
        if (messages) std::ranges::reverse(*messages);
        return messages;
    }

    std::expected<std::vector<ConversationMessageRow>, db::DbError> newerThan(std::int64_t conversationId,
                                                                              std::int64_t after,
                                                                              std::int64_t count) override {
        auto lease = database_.lease();
        // Ascending order already keeps the messages nearest to the cursor, so no reverse is
        // needed: after 4 with count 2 gives 5, 6.
        auto rows = lease->prepare(selectWhere(
            "WHERE m.conversation_id = ?1 AND m.deleted = 0 AND m.id > ?2 ORDER BY m.id LIMIT ?3"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, conversationId).bind(2, after).bind(3, count);
        return rows->collect(readConversationMessage);
    }

    std::expected<std::optional<ConversationMessageRow>, db::DbError> find(std::int64_t conversationId,
                                                                           std::int64_t messageId) override {
        auto lease = database_.lease();
        return findOn(*lease, conversationId, messageId);
    }

    std::expected<ConversationMessageRow, db::DbError> create(
        const NewConversationMessage& message) override {
        auto lease = database_.lease();
        // Insert and conversation update commit together; an early return destroys the
        // transaction, which rolls both back.
        auto transaction = db::Transaction::begin(*lease);
        if (!transaction) return std::unexpected(transaction.error());
        auto insert = lease->prepare(
            "INSERT INTO conversation_messages"
            " (conversation_id, author_id, content, created_at, reply_to_message_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5)");
        if (!insert) return std::unexpected(insert.error());
        insert->bind(1, message.conversationId)
            .bind(2, message.authorId)
            .bind(3, message.content)
            .bind(4, message.createdAt)
            .bind(5, message.replyToMessageId);
        if (auto ok = insert->run(); !ok) return std::unexpected(ok.error());
        const auto messageId = lease->lastInsertRowId();
        // Keeps listForMember() in order, which sorts conversations by last_message_at.
        auto touch =
            lease->prepare("UPDATE conversations SET last_message_at = ?1, updated_at = ?1 WHERE id = ?2");
        if (!touch) return std::unexpected(touch.error());
        if (auto ok = touch->bind(1, message.createdAt).bind(2, message.conversationId).run(); !ok)
            return std::unexpected(ok.error());
        // Read before the commit, so a failed read leaves no stored message behind an error.
        auto created = findOn(*lease, message.conversationId, messageId);
        if (!created) return std::unexpected(created.error());
        if (!*created) return std::unexpected(db::DbError{0, "the new message could not be read back"});
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return std::move(**created);
    }

    std::expected<std::optional<ConversationMessageRow>, db::DbError> edit(
        std::int64_t conversationId, std::int64_t messageId, const std::string& content,
        const std::string& editedAt) override {
        auto lease = database_.lease();
        auto update = lease->prepare(
            "UPDATE conversation_messages SET content = ?1, edited_at = ?2"
            " WHERE id = ?3 AND conversation_id = ?4 AND deleted = 0");
        if (!update) return std::unexpected(update.error());
        update->bind(1, content).bind(2, editedAt).bind(3, messageId).bind(4, conversationId);
        if (auto ok = update->run(); !ok) return std::unexpected(ok.error());
        // An update that matched no row is not an error; this read then finds nothing and the
        // caller gets nullopt.
        return findOn(*lease, conversationId, messageId);
    }

    std::expected<bool, db::DbError> markDeleted(std::int64_t conversationId,
                                                 std::int64_t messageId) override {
        auto lease = database_.lease();
        auto update = lease->prepare(
            "UPDATE conversation_messages SET deleted = 1 WHERE id = ?1 AND conversation_id = ?2 AND deleted "
            "= 0");
        if (!update) return std::unexpected(update.error());
        update->bind(1, messageId).bind(2, conversationId);
        if (auto ok = update->run(); !ok) return std::unexpected(ok.error());
        // Tells a real deletion from a repeated one: the second call matches no row, because
        // deleted is already 1, and returns false.
        return lease->changes() > 0;
    }

  private:
    db::Database& database_;
};

}  // namespace

std::unique_ptr<ConversationMessageRepository> makeSqliteConversationMessageRepository(
    db::Database& database) {
    return std::make_unique<SqliteConversationMessageRepository>(database);
}

}  // namespace parlune::service::conversations
