#include <algorithm>
#include <limits>
#include <string>

#include "db/connection.h"
#include "db/statement.h"
#include "messages/message_repository.h"

namespace parlune::service::messages {
namespace {

// Every message read goes through this projection, with the quoted message of a reply joined in.
constexpr std::string_view kSelectMessages =
    "SELECT m.id, m.channel_id, m.author_id, u.username, u.display_name, u.avatar_url, m.content,"
    " m.created_at, m.edited_at, m.pinned_at, m.deleted,"
    " q.id, q.author_id, qu.display_name, qu.avatar_url, q.content, q.deleted"
    " FROM messages m JOIN users u ON u.id = m.author_id"
    " LEFT JOIN messages q ON q.id = m.reply_to_message_id"
    " LEFT JOIN users qu ON qu.id = q.author_id ";

MessageRow readMessage(const db::Statement& row) {
    MessageRow message{row.columnInt64(0),        row.columnInt64(1), row.columnInt64(2),
                       row.columnText(3),         row.columnText(4),  row.columnOptionalText(5),
                       row.columnText(6),         row.columnText(7),  row.columnOptionalText(8),
                       row.columnOptionalText(9), row.columnBool(10), std::nullopt};
    if (!row.columnIsNull(11)) {
        message.replyTo = ReplyRow{row.columnInt64(11),        row.columnInt64(12), row.columnText(13),
                                   row.columnOptionalText(14), row.columnText(15),  row.columnBool(16)};
    }
    return message;
}

std::string selectWhere(std::string_view condition) {
    return std::string(kSelectMessages) + std::string(condition);
}

// Unread: others' live messages after the marker, or, without one, created after the member joined.
// `min(id)` with a bare `created_at` takes that column from the oldest unread row. ?2 is the member;
// the caller adds which channels (?1) and closes with the grouping.
constexpr std::string_view kUnreadCounts =
    "SELECT m.channel_id, count(*), min(m.id), m.created_at FROM messages m"
    " JOIN channels c ON c.id = m.channel_id"
    " JOIN server_members sm ON sm.server_id = c.server_id AND sm.user_id = ?2"
    " LEFT JOIN channel_read_states r ON r.channel_id = m.channel_id AND r.user_id = ?2"
    " WHERE m.deleted = 0 AND m.author_id <> ?2"
    " AND CASE WHEN r.last_read_message_id IS NULL THEN m.created_at > sm.joined_at"
    " ELSE m.id > r.last_read_message_id END";

std::string unreadCountsWhere(std::string_view scope) {
    return std::string(kUnreadCounts) + " AND " + std::string(scope) + " GROUP BY m.channel_id";
}

UnreadRow readUnread(const db::Statement& row) {
    return {row.columnInt64(0), row.columnInt64(1), row.columnOptionalInt64(2), row.columnOptionalText(3)};
}

ReadMarkerRow readMarker(const db::Statement& row) {
    return {row.columnInt64(0), row.columnOptionalInt64(1), row.columnOptionalText(2)};
}

class SqliteMessageRepository final : public MessageRepository {
  public:
    explicit SqliteMessageRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<MessageRow>, db::DbError> olderThan(std::int64_t channelId,
                                                                  std::optional<std::int64_t> before,
                                                                  std::int64_t count) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(selectWhere(
            "WHERE m.channel_id = ?1 AND m.deleted = 0 AND m.id < ?2 ORDER BY m.id DESC LIMIT ?3"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, channelId)
            .bind(2, before.value_or(std::numeric_limits<std::int64_t>::max()))
            .bind(3, count);
        auto messages = rows->collect(readMessage);
        if (messages) std::ranges::reverse(*messages);
        return messages;
    }

    std::expected<std::vector<MessageRow>, db::DbError> newerThan(std::int64_t channelId, std::int64_t after,
                                                                  std::int64_t count) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            selectWhere("WHERE m.channel_id = ?1 AND m.deleted = 0 AND m.id > ?2 ORDER BY m.id LIMIT ?3"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, channelId).bind(2, after).bind(3, count);
        return rows->collect(readMessage);
    }

    std::expected<std::optional<MessageRow>, db::DbError> find(std::int64_t channelId,
                                                               std::int64_t messageId) override {
        auto lease = database_.lease();
        return findOn(*lease, channelId, messageId);
    }

    std::expected<MessageRow, db::DbError> create(const NewMessage& message) override {
        auto lease = database_.lease();
        auto insert = lease->prepare(
            "INSERT INTO messages (channel_id, author_id, content, created_at, reply_to_message_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5)");
        if (!insert) return std::unexpected(insert.error());
        insert->bind(1, message.channelId)
            .bind(2, message.authorId)
            .bind(3, message.content)
            .bind(4, message.createdAt)
            .bind(5, message.replyToMessageId);
        if (auto ok = insert->run(); !ok) return std::unexpected(ok.error());
        auto created = findOn(*lease, message.channelId, lease->lastInsertRowId());
        if (!created) return std::unexpected(created.error());
        if (!*created) return std::unexpected(db::DbError{0, "the new message could not be read back"});
        return std::move(**created);
    }

    std::expected<std::vector<UnreadRow>, db::DbError> unreadInServer(std::int64_t serverId,
                                                                      std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(unreadCountsWhere("c.server_id = ?1"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId).bind(2, userId);
        return rows->collect(readUnread);
    }

    std::expected<UnreadRow, db::DbError> unreadInChannel(std::int64_t channelId,
                                                          std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(unreadCountsWhere("m.channel_id = ?1"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, channelId).bind(2, userId);
        auto found = rows->collect(readUnread);
        if (!found) return std::unexpected(found.error());
        if (found->empty()) return UnreadRow{channelId, 0, std::nullopt, std::nullopt};
        return found->front();
    }

    std::expected<std::vector<ReadMarkerRow>, db::DbError> markersInServer(std::int64_t serverId,
                                                                           std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT r.channel_id, r.last_read_message_id, r.last_read_at FROM channel_read_states r"
            " JOIN channels c ON c.id = r.channel_id WHERE c.server_id = ?1 AND r.user_id = ?2");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId).bind(2, userId);
        return rows->collect(readMarker);
    }

    std::expected<std::optional<ReadMarkerRow>, db::DbError> marker(std::int64_t channelId,
                                                                    std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT channel_id, last_read_message_id, last_read_at FROM channel_read_states"
            " WHERE channel_id = ?1 AND user_id = ?2");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, channelId).bind(2, userId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        return readMarker(*rows);
    }

    std::expected<void, db::DbError> markRead(std::int64_t channelId, std::int64_t userId,
                                              std::int64_t messageId, const std::string& at) override {
        auto lease = database_.lease();
        // One statement, so two devices reporting at once still only ever move the marker forward.
        auto upsert = lease->prepare(
            "INSERT INTO channel_read_states (user_id, channel_id, last_read_message_id, last_read_at)"
            " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_id, channel_id) DO UPDATE SET"
            " last_read_message_id = excluded.last_read_message_id, last_read_at = excluded.last_read_at"
            " WHERE last_read_message_id IS NULL OR last_read_message_id < excluded.last_read_message_id");
        if (!upsert) return std::unexpected(upsert.error());
        upsert->bind(1, userId).bind(2, channelId).bind(3, messageId).bind(4, at);
        return upsert->run();
    }

  private:
    static std::expected<std::optional<MessageRow>, db::DbError> findOn(db::Connection& connection,
                                                                        std::int64_t channelId,
                                                                        std::int64_t messageId) {
        auto rows =
            connection.prepare(selectWhere("WHERE m.id = ?1 AND m.channel_id = ?2 AND m.deleted = 0"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, messageId).bind(2, channelId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        return readMessage(*rows);
    }

    db::Database& database_;
};

}  // namespace

std::unique_ptr<MessageRepository> makeSqliteMessageRepository(db::Database& database) {
    return std::make_unique<SqliteMessageRepository>(database);
}

}  // namespace parlune::service::messages
