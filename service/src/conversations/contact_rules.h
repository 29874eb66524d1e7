#pragma once

// Who may write to whom outside servers. A direct conversation opens with a friend, or with someone who
// takes messages from non-friends and shares a server with the caller; a group takes the caller's
// friends. A block, either way, closes each of these, and stops writing and calling in a direct
// conversation that already exists (its history stays readable).

#include <cstdint>
#include <expected>
#include <memory>
#include <span>

#include "conversations/conversation_repository.h"
#include "db/db_error.h"
#include "friends/friend_repository.h"
#include "http/api_error.h"
#include "users/user_repository.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::conversations {

class ContactRules {
  public:
    ContactRules(std::shared_ptr<friends::FriendRepository> friends,
                 std::shared_ptr<users::UserRepository> users, const app::ServiceRegistry& services)
        : friends_(std::move(friends)), users_(std::move(users)), services_(services) {}

    // 404 for an account that does not exist or is banned from the platform; 403 when the rules refuse,
    // oneself included.
    [[nodiscard]] std::expected<void, http::ApiError> mayOpenDirect(std::int64_t userId,
                                                                    std::int64_t otherId) const;
    // 403 naming the first of `otherIds` who is not the caller's friend or has a block with them.
    [[nodiscard]] std::expected<void, http::ApiError> mayAddToGroup(
        std::int64_t userId, std::span<const std::int64_t> otherIds) const;
    // Whether a block stands, either way, between `userId` and the other member of a direct
    // conversation. A group is never closed as a whole.
    [[nodiscard]] std::expected<bool, db::DbError> directLineBlocked(const ConversationRow& conversation,
                                                                     std::int64_t userId) const;
    // The 403 of directLineBlocked() for writing.
    [[nodiscard]] std::expected<void, http::ApiError> mayWriteIn(const ConversationRow& conversation,
                                                                 std::int64_t userId) const;
    // Whether `userId` blocked `otherId`.
    [[nodiscard]] std::expected<bool, db::DbError> hasBlocked(std::int64_t userId,
                                                              std::int64_t otherId) const;

  private:
    [[nodiscard]] bool shareAServer(std::int64_t userId, std::int64_t otherId) const;

    std::shared_ptr<friends::FriendRepository> friends_;
    std::shared_ptr<users::UserRepository> users_;
    const app::ServiceRegistry& services_;
};

}  // namespace parlune::service::conversations
