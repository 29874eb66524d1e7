#pragma once

// Storage of the messages of direct and group conversations. Handlers use the interface; SQL lives in
// the SQLite implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"
#include "messages/message_repository.h"

namespace parlune::service::conversations {

struct ConversationMessageRow {
    std::int64_t id = 0;
    std::int64_t conversationId = 0;
    std::int64_t authorId = 0;
    std::string authorUsername;
    std::string authorDisplayName;
    std::optional<std::string> authorAvatarUrl;
    std::string content;
    std::string createdAt;
    std::optional<std::string> editedAt;
    bool deleted = false;
    std::optional<messages::ReplyRow> replyTo;  // as the quoted message is now
};

struct NewConversationMessage {
    std::int64_t conversationId = 0;
    std::int64_t authorId = 0;
    std::string content;
    std::optional<std::int64_t> replyToMessageId;  // a message of the same conversation
    std::string createdAt;
};

// Lists leave deleted messages out and are always oldest first.
class ConversationMessageRepository {
  public:
    virtual ~ConversationMessageRepository() = default;

    // The newest `count` messages older than `before` (all when absent).
    virtual std::expected<std::vector<ConversationMessageRow>, db::DbError> olderThan(
        std::int64_t conversationId, std::optional<std::int64_t> before, std::int64_t count) = 0;
    // The oldest `count` messages newer than `after`.
    virtual std::expected<std::vector<ConversationMessageRow>, db::DbError> newerThan(
        std::int64_t conversationId, std::int64_t after, std::int64_t count) = 0;
    // A message of the conversation that is not deleted.
    virtual std::expected<std::optional<ConversationMessageRow>, db::DbError> find(
        std::int64_t conversationId, std::int64_t messageId) = 0;
    // Stores the message and makes its time the conversation's last activity, both or neither.
    virtual std::expected<ConversationMessageRow, db::DbError> create(
        const NewConversationMessage& message) = 0;
    // New content and edit time of a message that is not deleted; answers it as stored afterwards.
    virtual std::expected<std::optional<ConversationMessageRow>, db::DbError> edit(
        std::int64_t conversationId, std::int64_t messageId, const std::string& content,
        const std::string& editedAt) = 0;
    // Marks the message deleted; false when there was no live message to delete.
    virtual std::expected<bool, db::DbError> markDeleted(std::int64_t conversationId,
                                                         std::int64_t messageId) = 0;
};

std::unique_ptr<ConversationMessageRepository> makeSqliteConversationMessageRepository(
    db::Database& database);

}  // namespace parlune::service::conversations
