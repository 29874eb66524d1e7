#pragma once

// Storage of direct and group conversations and their members. Handlers use the interface; SQL lives in
// the SQLite implementation only.

#include <algorithm>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "conversations/conversation_message_repository.h"
#include "db/database.h"
#include "db/db_error.h"
#include "users/person.h"

namespace parlune::service::conversations {

enum class ConversationType { direct, group };

struct MemberRow {
    users::Person person;
    bool isOwner = false;
};

struct ConversationRow {
    std::int64_t id = 0;
    ConversationType type = ConversationType::direct;
    std::optional<std::string> name;
    std::vector<MemberRow> members;                     // in the order they joined
    std::optional<ConversationMessageRow> lastMessage;  // the newest that is not deleted
    std::optional<std::string> lastMessageAt;           // when the newest was sent, deleted or not
    std::string updatedAt;

    [[nodiscard]] bool hasMember(std::int64_t userId) const {
        return std::ranges::any_of(members, [userId](const MemberRow& m) { return m.person.id == userId; });
    }
    [[nodiscard]] bool isOwnedBy(std::int64_t userId) const {
        return std::ranges::any_of(
            members, [userId](const MemberRow& m) { return m.person.id == userId && m.isOwner; });
    }
    [[nodiscard]] std::vector<std::int64_t> memberIds() const {
        std::vector<std::int64_t> ids;
        ids.reserve(members.size());
        for (const auto& member : members) ids.push_back(member.person.id);
        return ids;
    }
};

class ConversationRepository {
  public:
    virtual ~ConversationRepository() = default;

    // The conversations `userId` takes part in, most recent activity first.
    virtual std::expected<std::vector<ConversationRow>, db::DbError> listForMember(std::int64_t userId) = 0;
    // The conversation when `userId` takes part in it.
    virtual std::expected<std::optional<ConversationRow>, db::DbError> findForMember(
        std::int64_t conversationId, std::int64_t userId) = 0;
    virtual std::expected<bool, db::DbError> isMember(std::int64_t conversationId, std::int64_t userId) = 0;

    // The direct conversation of the two users, when they have one.
    virtual std::expected<std::optional<std::int64_t>, db::DbError> findDirect(std::int64_t userId,
                                                                               std::int64_t otherId) = 0;
    // The direct conversation of the two users; made when they have none yet.
    virtual std::expected<std::int64_t, db::DbError> openDirect(std::int64_t userId, std::int64_t otherId,
                                                                const std::string& now) = 0;
    // A group owned by `ownerId` with the owner and `memberIds` (duplicates and the owner are skipped).
    virtual std::expected<std::int64_t, db::DbError> createGroup(std::int64_t ownerId,
                                                                 std::span<const std::int64_t> memberIds,
                                                                 const std::optional<std::string>& name,
                                                                 const std::string& now) = 0;
    // Adds `userIds` to a group (members already in it are skipped) and, when given, renames it. Nothing
    // changes, and the answer is false, when the group would then have more than `maxMembers`.
    virtual std::expected<bool, db::DbError> addToGroup(std::int64_t conversationId,
                                                        std::span<const std::int64_t> userIds,
                                                        const std::optional<std::string>& name,
                                                        std::size_t maxMembers, const std::string& now) = 0;
    virtual std::expected<void, db::DbError> rename(std::int64_t conversationId, const std::string& name,
                                                    const std::string& now) = 0;
};

std::unique_ptr<ConversationRepository> makeSqliteConversationRepository(db::Database& database);

}  // namespace parlune::service::conversations
