#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>
#include <limits>
#include <map>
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
    " q.id, q.author_id, qu.display_name, qu.avatar_url, q.content, q.deleted,"
    " iu.id, iu.username, iu.display_name"
    " FROM messages m JOIN users u ON u.id = m.author_id"
    " LEFT JOIN messages q ON q.id = m.reply_to_message_id"
    " LEFT JOIN users qu ON qu.id = q.author_id"
    " LEFT JOIN users iu ON iu.id = m.invoked_by_user_id ";

MessageRow readMessage(const db::Statement& row) {
    MessageRow message{row.columnInt64(0),
                       row.columnInt64(1),
                       row.columnInt64(2),
                       row.columnText(3),
                       row.columnText(4),
                       row.columnOptionalText(5),
                       row.columnText(6),
                       row.columnText(7),
                       row.columnOptionalText(8),
                       row.columnOptionalText(9),
                       row.columnBool(10),
                       std::nullopt,
                       {},
                       std::nullopt};
    if (!row.columnIsNull(11)) {
        message.replyTo = ReplyRow{row.columnInt64(11),        row.columnInt64(12), row.columnText(13),
                                   row.columnOptionalText(14), row.columnText(15),  row.columnBool(16)};
    }
    if (!row.columnIsNull(17))
        message.invokedBy = InvokerRow{row.columnInt64(17), row.columnText(18), row.columnText(19)};
    return message;
}

AttachmentRow readAttachment(const db::Statement& row) {
    return {row.columnInt64(0), row.columnInt64(1), row.columnText(2), row.columnText(3),
            row.columnText(4),  row.columnInt64(5), row.columnBool(6)};
}

constexpr std::string_view kSelectAttachments =
    "SELECT id, message_id, object_key, file_name, content_type, size_bytes, is_image"
    " FROM message_attachments ";

// A list as one JSON array value for `json_each(?n)`, so a statement takes a list of any length
// (json_each reads the bound value; nothing is spliced into the SQL).
template <typename Item>
std::string jsonList(const std::vector<Item>& items) {
    boost::json::array list;
    list.reserve(items.size());
    for (const auto& item : items) list.emplace_back(item);
    return boost::json::serialize(list);
}

std::expected<void, db::DbError> loadAttachments(db::Connection& connection,
                                                 std::vector<MessageRow>& messages) {
    if (messages.empty()) return {};
    auto rows = connection.prepare(std::string(kSelectAttachments) +
                                   "WHERE message_id IN (SELECT value FROM json_each(?1))"
                                   " ORDER BY message_id, position");
    if (!rows) return std::unexpected(rows.error());
    std::vector<std::int64_t> ids;
    ids.reserve(messages.size());
    for (const auto& message : messages) ids.push_back(message.id);
    rows->bind(1, jsonList(ids));
    auto attachments = rows->collect(readAttachment);
    if (!attachments) return std::unexpected(attachments.error());
    std::map<std::int64_t, MessageRow*> byId;
    for (auto& message : messages) byId[message.id] = &message;
    for (auto& attachment : *attachments) {
        if (const auto found = byId.find(attachment.messageId); found != byId.end())
            found->second->attachments.push_back(std::move(attachment));
    }
    return {};
}

std::expected<std::vector<MessageRow>, db::DbError> withAttachments(
    db::Connection& connection, std::expected<std::vector<MessageRow>, db::DbError> messages) {
    if (!messages) return messages;
    if (auto ok = loadAttachments(connection, *messages); !ok) return std::unexpected(ok.error());
    return messages;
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
        auto messages = withAttachments(*lease, rows->collect(readMessage));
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
        return withAttachments(*lease, rows->collect(readMessage));
    }

    std::expected<std::optional<MessageRow>, db::DbError> find(std::int64_t channelId,
                                                               std::int64_t messageId) override {
        auto lease = database_.lease();
        return findOn(*lease, channelId, messageId);
    }

    std::expected<MessageRow, db::DbError> create(const NewMessage& message) override {
        auto lease = database_.lease();
        auto transaction = db::Transaction::begin(*lease);
        if (!transaction) return std::unexpected(transaction.error());
        auto insert = lease->prepare(
            "INSERT INTO messages"
            " (channel_id, author_id, content, created_at, reply_to_message_id, invoked_by_user_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (!insert) return std::unexpected(insert.error());
        insert->bind(1, message.channelId)
            .bind(2, message.authorId)
            .bind(3, message.content)
            .bind(4, message.createdAt)
            .bind(5, message.replyToMessageId)
            .bind(6, message.invokedByUserId);
        if (auto ok = insert->run(); !ok) return std::unexpected(ok.error());
        const auto messageId = lease->lastInsertRowId();
        auto row = lease->prepare(
            "INSERT INTO message_attachments"
            " (message_id, position, object_key, file_name, content_type, size_bytes, is_image)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        if (!row) return std::unexpected(row.error());
        std::int64_t position = 0;
        for (const auto& attachment : message.attachments) {
            row->reset();
            row->bind(1, messageId)
                .bind(2, position++)
                .bind(3, attachment.objectKey)
                .bind(4, attachment.fileName)
                .bind(5, attachment.contentType)
                .bind(6, attachment.sizeBytes)
                .bind(7, attachment.isImage);
            if (auto ok = row->run(); !ok) return std::unexpected(ok.error());
        }
        auto created = findOn(*lease, message.channelId, messageId);
        if (!created) return std::unexpected(created.error());
        if (!*created) return std::unexpected(db::DbError{0, "the new message could not be read back"});
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return std::move(**created);
    }

    std::expected<std::vector<std::string>, db::DbError> attachedKeys(
        const std::vector<std::string>& objectKeys) override {
        if (objectKeys.empty()) return std::vector<std::string>{};
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT object_key FROM message_attachments"
            " WHERE object_key IN (SELECT value FROM json_each(?1))");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, jsonList(objectKeys));
        return rows->collect([](const db::Statement& row) { return row.columnText(0); });
    }

    std::expected<std::optional<AttachmentRow>, db::DbError> findAttachment(
        std::int64_t channelId, std::int64_t messageId, std::int64_t attachmentId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT a.id, a.message_id, a.object_key, a.file_name, a.content_type, a.size_bytes, a.is_image"
            " FROM message_attachments a JOIN messages m ON m.id = a.message_id"
            " WHERE a.id = ?1 AND a.message_id = ?2 AND m.channel_id = ?3 AND m.deleted = 0");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, attachmentId).bind(2, messageId).bind(3, channelId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        return readAttachment(*rows);
    }

    std::expected<std::optional<MessageRow>, db::DbError> edit(std::int64_t channelId, std::int64_t messageId,
                                                               const std::string& content,
                                                               const std::string& editedAt) override {
        auto lease = database_.lease();
        auto update = lease->prepare(
            "UPDATE messages SET content = ?1, edited_at = ?2"
            " WHERE id = ?3 AND channel_id = ?4 AND deleted = 0");
        if (!update) return std::unexpected(update.error());
        update->bind(1, content).bind(2, editedAt).bind(3, messageId).bind(4, channelId);
        if (auto ok = update->run(); !ok) return std::unexpected(ok.error());
        return findOn(*lease, channelId, messageId);
    }

    std::expected<bool, db::DbError> markDeleted(std::int64_t channelId, std::int64_t messageId) override {
        auto lease = database_.lease();
        auto update = lease->prepare(
            "UPDATE messages SET deleted = 1 WHERE id = ?1 AND channel_id = ?2 AND deleted = 0");
        if (!update) return std::unexpected(update.error());
        update->bind(1, messageId).bind(2, channelId);
        if (auto ok = update->run(); !ok) return std::unexpected(ok.error());
        return lease->changes() > 0;
    }

    std::expected<std::optional<std::string>, db::DbError> lastPostedAt(std::int64_t channelId,
                                                                        std::int64_t userId) override {
        auto lease = database_.lease();
        // The newest of two index lookups: the user's own latest message and the latest bot answer to
        // one of their commands.
        auto rows = lease->prepare(
            "SELECT created_at FROM messages WHERE id = (SELECT max(id) FROM ("
            " SELECT max(id) AS id FROM messages WHERE channel_id = ?1 AND author_id = ?2"
            " UNION ALL"
            " SELECT max(id) FROM messages WHERE channel_id = ?1 AND invoked_by_user_id = ?2))");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, channelId).bind(2, userId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        return rows->columnText(0);
    }

    std::expected<std::vector<std::int64_t>, db::DbError> mentionableMembers(
        std::int64_t serverId, const std::vector<std::int64_t>& userIds) override {
        return idsWhere(
            "SELECT user_id FROM server_members WHERE server_id = ?1 AND mentions_enabled = 1"
            " AND user_id IN (SELECT value FROM json_each(?2))",
            serverId, userIds);
    }

    std::expected<std::vector<std::int64_t>, db::DbError> mentionedRoleMembers(
        std::int64_t serverId, const std::vector<std::int64_t>& roleIds) override {
        return idsWhere(
            "SELECT DISTINCT mr.user_id FROM member_roles mr"
            " JOIN roles r ON r.id = mr.role_id AND r.server_id = mr.server_id"
            " JOIN server_members sm ON sm.server_id = mr.server_id AND sm.user_id = mr.user_id"
            " WHERE mr.server_id = ?1 AND r.mentionable = 1 AND r.is_system_default = 0"
            " AND sm.mentions_enabled = 1 AND mr.role_id IN (SELECT value FROM json_each(?2))",
            serverId, roleIds);
    }

    std::expected<std::string, db::DbError> serverName(std::int64_t serverId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare("SELECT name FROM servers WHERE id = ?1");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::unexpected(db::DbError{0, "no such server"});
        return rows->columnText(0);
    }

    std::expected<std::optional<CommandDefinition>, db::DbError> findCommand(
        std::int64_t commandId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT c.id, c.server_id, c.bot_user_id, u.username, c.name FROM server_commands c"
            " JOIN users u ON u.id = c.bot_user_id"
            " JOIN server_members m ON m.server_id = c.server_id AND m.user_id = c.bot_user_id"
            " WHERE c.id = ?1");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, commandId);
        auto step = rows->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        CommandDefinition command{rows->columnInt64(0), rows->columnInt64(1), rows->columnInt64(2),
                                  rows->columnText(3),  rows->columnText(4),  {}};
        auto options = lease->prepare(
            "SELECT name, required FROM server_command_options WHERE command_id = ?1 ORDER BY position");
        if (!options) return std::unexpected(options.error());
        options->bind(1, commandId);
        auto listed = options->collect([](const db::Statement& row) {
            return CommandOption{row.columnText(0), row.columnBool(1)};
        });
        if (!listed) return std::unexpected(listed.error());
        command.options = std::move(*listed);
        return command;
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
    // `sql` reads a server id (?1) and a list of ids (?2) and answers one id column.
    std::expected<std::vector<std::int64_t>, db::DbError> idsWhere(std::string_view sql,
                                                                   std::int64_t serverId,
                                                                   const std::vector<std::int64_t>& ids) {
        if (ids.empty()) return std::vector<std::int64_t>{};
        auto lease = database_.lease();
        auto rows = lease->prepare(sql);
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId).bind(2, jsonList(ids));
        return rows->collect([](const db::Statement& row) { return row.columnInt64(0); });
    }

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
        std::vector<MessageRow> found{readMessage(*rows)};
        if (auto ok = loadAttachments(connection, found); !ok) return std::unexpected(ok.error());
        return std::move(found.front());
    }

    db::Database& database_;
};

}  // namespace

std::unique_ptr<MessageRepository> makeSqliteMessageRepository(db::Database& database) {
    return std::make_unique<SqliteMessageRepository>(database);
}

}  // namespace parlune::service::messages
