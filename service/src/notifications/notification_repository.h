#pragma once

// Storage of each user's notifications and their read marks. Handlers use the interface; SQL lives in
// the SQLite implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::notifications {

struct Actor {
    std::int64_t userId = 0;
    std::string displayName;
    std::optional<std::string> avatarUrl;
};

// What a notification points to and says; every member but the type may be absent.
struct NotificationContent {
    std::string type;  // the API's type string: "user_tagged", "friend_request_received", ...
    std::optional<std::int64_t> actorId;
    std::optional<std::int64_t> friendshipId;
    std::optional<std::int64_t> serverId;
    std::optional<std::string> serverName;
    std::optional<std::int64_t> channelId;
    std::optional<std::string> channelName;
    std::optional<std::int64_t> messageId;
    std::optional<std::int64_t> conversationId;
    std::optional<std::string> conversationName;
    std::optional<std::int64_t> conversationMessageId;
    std::optional<std::string> title;
    std::optional<std::string> body;
};

struct NotificationRow {
    std::int64_t id = 0;
    NotificationContent content;
    std::optional<Actor> actor;  // absent when there is none or the account is gone
    std::string createdAt;
    std::optional<std::string> readAt;
};

struct ChannelTagCount {
    std::int64_t channelId = 0;
    std::int64_t count = 0;
};

struct Counts {
    std::int64_t unreadCount = 0;
    std::vector<ChannelTagCount> channelTagCounts;  // channels with at least one unread mention
};

// Which notifications one read mark covers.
struct SomeNotifications {
    std::vector<std::int64_t> ids;
};
struct ChannelNotifications {
    std::int64_t channelId = 0;
};
struct ConversationNotifications {
    std::int64_t conversationId = 0;
};
struct AllNotifications {};
using ReadTarget =
    std::variant<SomeNotifications, ChannelNotifications, ConversationNotifications, AllNotifications>;

class NotificationRepository {
  public:
    virtual ~NotificationRepository() = default;

    // The user's notifications, newest first: at most `limit`, only those older than `beforeId` when given.
    virtual std::expected<std::vector<NotificationRow>, db::DbError> list(
        std::int64_t userId, std::size_t limit, std::optional<std::int64_t> beforeId) = 0;
    virtual std::expected<Counts, db::DbError> counts(std::int64_t userId) = 0;
    // Marks the user's unread notifications that `target` covers; others' notifications are never
    // touched. Answers how many changed.
    virtual std::expected<std::int64_t, db::DbError> markRead(std::int64_t userId, const ReadTarget& target,
                                                              const std::string& now) = 0;
    // A new unread notification for `userId`; answers its id.
    virtual std::expected<std::int64_t, db::DbError> create(std::int64_t userId,
                                                            const NotificationContent& content,
                                                            const std::string& now) = 0;
};

std::unique_ptr<NotificationRepository> makeSqliteNotificationRepository(db::Database& database);

}  // namespace parlune::service::notifications
