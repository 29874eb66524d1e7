#pragma once

// Storage of direct and group conversations and their members. Handlers use the interface; SQL lives in
// the SQLite implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
    std::vector<MemberRow> members;  // in the order they joined
    std::optional<std::string> lastMessageAt;
    std::string updatedAt;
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

    // The direct conversation of the two users; made when they have none yet.
    virtual std::expected<std::int64_t, db::DbError> openDirect(std::int64_t userId, std::int64_t otherId,
                                                                const std::string& now) = 0;
    // A group owned by `ownerId` with the owner and `memberIds` (duplicates and the owner are skipped).
    virtual std::expected<std::int64_t, db::DbError> createGroup(std::int64_t ownerId,
                                                                 std::span<const std::int64_t> memberIds,
                                                                 const std::optional<std::string>& name,
                                                                 const std::string& now) = 0;
};

std::unique_ptr<ConversationRepository> makeSqliteConversationRepository(db::Database& database);

}  // namespace parlune::service::conversations
