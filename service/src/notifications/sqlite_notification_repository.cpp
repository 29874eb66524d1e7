/*
 * Keeps notifications in SQLite. Each repository method leases a connection for its own duration,
 * prepares a statement, binds its values and passes on the first database error it meets. Reading
 * joins the actor's current name and picture from the users table, while server, channel and
 * conversation names come from the notification row as they were stored. Marking as read is one
 * UPDATE whose last condition is chosen by the kind of target.
 */
#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include "db/connection.h"
#include "db/statement.h"
#include "notifications/notification_repository.h"

namespace parlune::service::notifications {
namespace {

// Only mentions count towards a channel's tag count.
constexpr std::string_view kTagTypes = "n.type IN ('user_tagged', 'role_tagged')";

// readNotification reads these columns by position, so the two must change together. The LEFT JOIN
// keeps notifications whose actor is missing. A null ?2 switches the cursor off for the first
// page. Paging by id instead of by offset means that newer notifications arriving between two
// pages don't shift the rows of the next one.
constexpr std::string_view kListSql =
    "SELECT n.id, n.type, n.actor_id, n.friendship_id, n.server_id, n.server_name, n.channel_id,"
    " n.channel_name, n.message_id, n.conversation_id, n.conversation_name, n.conversation_message_id,"
    " n.title, n.body, n.created_at, n.read_at, a.display_name, a.avatar_url"
    " FROM notifications n LEFT JOIN users a ON a.id = n.actor_id"
    " WHERE n.user_id = ?1 AND (?2 IS NULL OR n.id < ?2)"
    " ORDER BY n.id DESC LIMIT ?3";

NotificationRow readNotification(const db::Statement& row) {
    NotificationRow result;
    result.id = row.columnInt64(0);
    auto& content = result.content;
    content.type = row.columnText(1);
    content.actorId = row.columnOptionalInt64(2);
    content.friendshipId = row.columnOptionalInt64(3);
    content.serverId = row.columnOptionalInt64(4);
    content.serverName = row.columnOptionalText(5);
    content.channelId = row.columnOptionalInt64(6);
    content.channelName = row.columnOptionalText(7);
    content.messageId = row.columnOptionalInt64(8);
    content.conversationId = row.columnOptionalInt64(9);
    content.conversationName = row.columnOptionalText(10);
    content.conversationMessageId = row.columnOptionalInt64(11);
    content.title = row.columnOptionalText(12);
    content.body = row.columnOptionalText(13);
    result.createdAt = row.columnText(14);
    result.readAt = row.columnOptionalText(15);
    // display_name is null when the join found no user. The actor is then left out, though
    // content.actorId still holds the stored id.
    if (content.actorId && !row.columnIsNull(16)) {
        result.actor = Actor{*content.actorId, row.columnText(16), row.columnOptionalText(17)};
    }
    return result;
}

// Ends in AND, so a condition must always follow. The read_at test keeps the time of the first
// reading and limits the change count to notifications that were really unread; the user_id test
// keeps a caller from marking somebody else's, whatever ids they send.
constexpr std::string_view kMarkSql =
    "UPDATE notifications SET read_at = ?2 WHERE user_id = ?1 AND read_at IS NULL AND ";

// Joins several lambdas into one visitor for std::visit, which picks the overload by alternative.
// Because std::visit must handle every alternative, a new kind of ReadTarget won't compile until
// prepareMark has a case for it.
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Spelled out for the tools that do not yet deduce aggregate templates by themselves.
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// The update of ?1's unread notifications that the target covers, read at ?2, its own values bound.
std::expected<db::Statement, db::DbError> prepareMark(db::Connection& connection, const ReadTarget& target) {
    // Conditions are fixed text from the cases below; ids are bound as ?3 and never become part of
    // the SQL.
    const auto prepare = [&connection](std::string_view condition) {
        return connection.prepare(std::string(kMarkSql) + std::string(condition));
    };
    // Each case leaves ?1 and ?2 for markRead to bind. AllNotifications has no value of its own:
    // its condition "1" is simply true and completes the trailing AND.
    return std::visit(Overloaded{
                          [&](const SomeNotifications& some) {
                              // The ids travel as one JSON array value, so the statement stays fixed.
                              boost::json::array ids;
                              for (const auto id : some.ids) ids.emplace_back(id);
                              // Ids 4 and 9 are bound as the text [4,9], which json_each turns
                              // back into rows. However many ids there are, they use one
                              // parameter, so SQLite's limit on bound parameters doesn't matter.
                              // Duplicates mark a row once, and an empty list matches nothing.
                              auto statement = prepare("id IN (SELECT value FROM json_each(?3))");
                              // A failed prepare skips the bind and is returned as it is, so
                              // markRead sees the error.
                              if (statement) statement->bind(3, boost::json::serialize(ids));
                              return statement;
                          },
                          [&](const ChannelNotifications& channel) {
                              // Covers every unread notification that points to the channel, not
                              // only the mentions that its tag count includes.
                              auto statement = prepare("channel_id = ?3");
                              if (statement) statement->bind(3, channel.channelId);
                              return statement;
                          },
                          [&](const ConversationNotifications& conversation) {
                              auto statement = prepare("conversation_id = ?3");
                              if (statement) statement->bind(3, conversation.conversationId);
                              return statement;
                          },
                          [&](const AllNotifications&) { return prepare("1"); },
                      },
                      target);
}

// Refers to the database without owning it, so the database must outlive the repository.
class SqliteNotificationRepository final : public NotificationRepository {
  public:
    explicit SqliteNotificationRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<NotificationRow>, db::DbError> list(
        std::int64_t userId, std::size_t limit, std::optional<std::int64_t> beforeId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(kListSql);
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId).bind(2, beforeId).bind(3, static_cast<std::int64_t>(limit));
        return rows->collect(readNotification);
    }

    // The two results measure different things, and the tag counts need not add up to the total.
    // With two user_tagged in channel 7, one role_tagged in channel 9 and two
    // friend_request_received unread, unreadCount is 5 and the tag counts are 2 for channel 7 and
    // 1 for channel 9.
    std::expected<Counts, db::DbError> counts(std::int64_t userId) override {
        auto lease = database_.lease();
        Counts result;
        auto unread =
            lease->prepare("SELECT count(*) FROM notifications WHERE user_id = ?1 AND read_at IS NULL");
        if (!unread) return std::unexpected(unread.error());
        auto step = unread->bind(1, userId).step();
        if (!step) return std::unexpected(step.error());
        // An aggregate without GROUP BY yields exactly one row, even for a user with no
        // notifications, so a successful step has a value to read.
        result.unreadCount = unread->columnInt64(0);

        auto tags = lease->prepare(
            "SELECT n.channel_id, count(*) FROM notifications n"
            " WHERE n.user_id = ?1 AND n.read_at IS NULL AND n.channel_id IS NOT NULL AND " +
            std::string(kTagTypes) + " GROUP BY n.channel_id ORDER BY n.channel_id");
        if (!tags) return std::unexpected(tags.error());
        tags->bind(1, userId);
        auto counted = tags->collect([](const db::Statement& row) {
            return ChannelTagCount{row.columnInt64(0), row.columnInt64(1)};
        });
        if (!counted) return std::unexpected(counted.error());
        result.channelTagCounts = std::move(*counted);
        return result;
    }

    std::expected<std::int64_t, db::DbError> markRead(std::int64_t userId, const ReadTarget& target,
                                                      const std::string& now) override {
        auto lease = database_.lease();
        auto update = prepareMark(*lease, target);
        if (!update) return std::unexpected(update.error());
        if (auto ok = update->bind(1, userId).bind(2, now).run(); !ok) return std::unexpected(ok.error());
        // SQLite keeps the change count per connection, so it must be read under the lease that
        // ran the update.
        return lease->changes();
    }

    std::expected<std::int64_t, db::DbError> create(std::int64_t userId, const NotificationContent& content,
                                                    const std::string& now) override {
        // The placeholders follow the column list one for one, so a new column needs its place in
        // the list, in VALUES and in the bind chain. read_at is not set here, which leaves the
        // notification unread.
        auto lease = database_.lease();
        auto insert = lease->prepare(
            "INSERT INTO notifications (user_id, type, actor_id, friendship_id, server_id, server_name,"
            " channel_id, channel_name, message_id, conversation_id, conversation_name,"
            " conversation_message_id, title, body, created_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        if (!insert) return std::unexpected(insert.error());
        auto ok = insert->bind(1, userId)
                      .bind(2, content.type)
                      .bind(3, content.actorId)
                      .bind(4, content.friendshipId)
                      .bind(5, content.serverId)
                      .bind(6, content.serverName)
                      .bind(7, content.channelId)
                      .bind(8, content.channelName)
                      .bind(9, content.messageId)
                      .bind(10, content.conversationId)
                      .bind(11, content.conversationName)
                      .bind(12, content.conversationMessageId)
                      .bind(13, content.title)
                      .bind(14, content.body)
                      .bind(15, now)
                      .run();
        if (!ok) return std::unexpected(ok.error());
        // Also kept per connection: the lease must still be held, or another insert could have
        // replaced the id.
        return lease->lastInsertRowId();
    }

  private:
    db::Database& database_;
};

}  // namespace

std::unique_ptr<NotificationRepository> makeSqliteNotificationRepository(db::Database& database) {
    return std::make_unique<SqliteNotificationRepository>(database);
}

}  // namespace parlune::service::notifications
