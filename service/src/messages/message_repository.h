#pragma once

// Storage of channel messages and of how far each member has read each channel.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::messages {

// The quoted message of a reply, as it is now (it may have been deleted since).
struct ReplyRow {
    std::int64_t messageId = 0;
    std::int64_t authorId = 0;
    std::string authorDisplayName;
    std::optional<std::string> authorAvatarUrl;
    std::string content;
    bool deleted = false;
};

// One file of a message. The object key stays inside the service: clients get signed URLs.
struct AttachmentRow {
    std::int64_t id = 0;
    std::int64_t messageId = 0;
    std::string objectKey;
    std::string fileName;
    std::string contentType;
    std::int64_t sizeBytes = 0;
    bool isImage = false;
};

// Who ran the slash command a bot's message answers.
struct InvokerRow {
    std::int64_t userId = 0;
    std::string username;
    std::string displayName;
};

struct MessageRow {
    std::int64_t id = 0;
    std::int64_t channelId = 0;
    std::int64_t authorId = 0;
    std::string authorUsername;
    std::string authorDisplayName;
    std::optional<std::string> authorAvatarUrl;
    std::string content;
    std::string createdAt;
    std::optional<std::string> editedAt;
    std::optional<std::string> pinnedAt;
    bool deleted = false;
    std::optional<ReplyRow> replyTo;
    std::vector<AttachmentRow> attachments;  // in the order sent
    std::optional<InvokerRow> invokedBy;     // set on a bot's answer to a command
};

struct NewAttachment {
    std::string objectKey;
    std::string fileName;
    std::string contentType;
    std::int64_t sizeBytes = 0;
    bool isImage = false;
};

struct NewMessage {
    std::int64_t channelId = 0;
    std::int64_t authorId = 0;
    std::string content;
    std::optional<std::int64_t> replyToMessageId;
    std::string createdAt;
    std::vector<NewAttachment> attachments;
    std::optional<std::int64_t> invokedByUserId;  // who ran the command a bot answers with this
};

// A bot's slash command with its options in declared order.
struct CommandOption {
    std::string name;
    bool required = false;
};

struct CommandDefinition {
    std::int64_t id = 0;
    std::int64_t serverId = 0;
    std::int64_t botUserId = 0;
    std::string botUsername;
    std::string name;
    std::vector<CommandOption> options;
};

// One member's unread messages in one channel: others' messages after the read marker, or after the
// member joined the server when there is no marker.
struct UnreadRow {
    std::int64_t channelId = 0;
    std::int64_t count = 0;
    std::optional<std::int64_t> firstMessageId;
    std::optional<std::string> firstCreatedAt;
};

struct ReadMarkerRow {
    std::int64_t channelId = 0;
    std::optional<std::int64_t> lastReadMessageId;
    std::optional<std::string> lastReadAt;
};

// Lists leave deleted messages out and are always oldest first.
class MessageRepository {
  public:
    virtual ~MessageRepository() = default;

    // The newest `count` messages older than `before` (all when absent).
    virtual std::expected<std::vector<MessageRow>, db::DbError> olderThan(std::int64_t channelId,
                                                                          std::optional<std::int64_t> before,
                                                                          std::int64_t count) = 0;
    // The oldest `count` messages newer than `after`.
    virtual std::expected<std::vector<MessageRow>, db::DbError> newerThan(std::int64_t channelId,
                                                                          std::int64_t after,
                                                                          std::int64_t count) = 0;
    // A message of the channel that is not deleted.
    virtual std::expected<std::optional<MessageRow>, db::DbError> find(std::int64_t channelId,
                                                                       std::int64_t messageId) = 0;
    // The message and its attachments in one transaction: either all are stored or nothing is. A key
    // some message holds already fails as a unique violation.
    virtual std::expected<MessageRow, db::DbError> create(const NewMessage& message) = 0;
    // Which of `objectKeys` some message (deleted or not) holds already.
    virtual std::expected<std::vector<std::string>, db::DbError> attachedKeys(
        const std::vector<std::string>& objectKeys) = 0;
    // An attachment of a message of the channel that is not deleted.
    virtual std::expected<std::optional<AttachmentRow>, db::DbError> findAttachment(
        std::int64_t channelId, std::int64_t messageId, std::int64_t attachmentId) = 0;
    // New content and edit time of a message that is not deleted; answers it as stored afterwards.
    virtual std::expected<std::optional<MessageRow>, db::DbError> edit(std::int64_t channelId,
                                                                       std::int64_t messageId,
                                                                       const std::string& content,
                                                                       const std::string& editedAt) = 0;
    // Marks the message deleted; false when there was no live message to delete.
    virtual std::expected<bool, db::DbError> markDeleted(std::int64_t channelId, std::int64_t messageId) = 0;
    // When `userId` last wrote in the channel or had a bot answer a command there, deleted messages
    // included (deleting does not reset slow mode).
    virtual std::expected<std::optional<std::string>, db::DbError> lastPostedAt(std::int64_t channelId,
                                                                                std::int64_t userId) = 0;
    // Of `userIds`, the members of the server who take mention notifications there.
    virtual std::expected<std::vector<std::int64_t>, db::DbError> mentionableMembers(
        std::int64_t serverId, const std::vector<std::int64_t>& userIds) = 0;
    // The members, taking mention notifications, of those of `roleIds` that are mentionable roles of
    // the server (the built-in role every member has is never one).
    virtual std::expected<std::vector<std::int64_t>, db::DbError> mentionedRoleMembers(
        std::int64_t serverId, const std::vector<std::int64_t>& roleIds) = 0;
    virtual std::expected<std::string, db::DbError> serverName(std::int64_t serverId) = 0;
    // A command of a bot that is still a member of the command's server.
    virtual std::expected<std::optional<CommandDefinition>, db::DbError> findCommand(
        std::int64_t commandId) = 0;

    // Only channels with unread messages are listed.
    virtual std::expected<std::vector<UnreadRow>, db::DbError> unreadInServer(std::int64_t serverId,
                                                                              std::int64_t userId) = 0;
    virtual std::expected<UnreadRow, db::DbError> unreadInChannel(std::int64_t channelId,
                                                                  std::int64_t userId) = 0;
    virtual std::expected<std::vector<ReadMarkerRow>, db::DbError> markersInServer(std::int64_t serverId,
                                                                                   std::int64_t userId) = 0;
    virtual std::expected<std::optional<ReadMarkerRow>, db::DbError> marker(std::int64_t channelId,
                                                                            std::int64_t userId) = 0;
    // Moves the marker to `messageId` unless it is already there or further on.
    virtual std::expected<void, db::DbError> markRead(std::int64_t channelId, std::int64_t userId,
                                                      std::int64_t messageId, const std::string& at) = 0;
};

std::unique_ptr<MessageRepository> makeSqliteMessageRepository(db::Database& database);

}  // namespace parlune::service::messages
