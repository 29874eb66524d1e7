#pragma once

// Storage of friendships, friend requests and blocks. Handlers use the interface; SQL lives in the
// SQLite implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"
#include "users/person.h"

namespace parlune::service::friends {

struct FriendRow {
    users::Person person;
    std::optional<std::int64_t> directConversationId;
    std::string friendsSince;
};

struct RequestRow {
    std::int64_t friendshipId = 0;
    users::Person person;  // the other side of the request
    std::string createdAt;
};

struct BlockRow {
    users::Person person;
    std::string blockedAt;
};

struct FriendshipRow {
    std::string friendsSince;
    std::optional<std::int64_t> directConversationId;
};

// Blocks between two users, seen from the first; both may have blocked the other.
struct BlockState {
    bool blockedByUser = false;   // the user blocked the other
    bool blockedByOther = false;  // the other blocked the user
    [[nodiscard]] bool any() const { return blockedByUser || blockedByOther; }
};

struct Overview {
    std::vector<FriendRow> friends;
    std::vector<RequestRow> incomingRequests;
    std::vector<RequestRow> outgoingRequests;
    std::vector<BlockRow> blockedUsers;    // blocked by the user
    std::vector<BlockRow> blockedByUsers;  // who blocked the user
};

class FriendRepository {
  public:
    virtual ~FriendRepository() = default;

    // Everything of one user's side of the social graph.
    virtual std::expected<Overview, db::DbError> overview(std::int64_t userId) = 0;

    // The friendship of the two users, when they are friends.
    virtual std::expected<std::optional<FriendshipRow>, db::DbError> friendship(std::int64_t userId,
                                                                                std::int64_t otherId) = 0;
    virtual std::expected<BlockState, db::DbError> blockState(std::int64_t userId, std::int64_t otherId) = 0;
    // Friends both users have (for the same user twice, all of their friends), by display name.
    virtual std::expected<std::vector<users::Person>, db::DbError> mutualFriends(std::int64_t userId,
                                                                                 std::int64_t otherId) = 0;

    // A pending request from `requesterId`; answers its friendship id. Fails when the pair already has one.
    virtual std::expected<std::int64_t, db::DbError> addRequest(std::int64_t requesterId,
                                                                std::int64_t addresseeId,
                                                                const std::string& now) = 0;
    // An accepted friendship; answers its id. Fails when the pair already has one.
    virtual std::expected<std::int64_t, db::DbError> addFriendship(std::int64_t requesterId,
                                                                   std::int64_t addresseeId,
                                                                   const std::string& now) = 0;
    // Nothing happens when the block exists.
    virtual std::expected<void, db::DbError> addBlock(std::int64_t blockerId, std::int64_t blockedId,
                                                      const std::string& now) = 0;
};

std::unique_ptr<FriendRepository> makeSqliteFriendRepository(db::Database& database);

}  // namespace parlune::service::friends
