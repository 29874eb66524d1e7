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
    bool presenceVisible = false;  // the person's presence may be shown to the user (sharesPresence)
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

// Where the user stands with someone found by a search.
enum class Relationship { none, rejected, friends, blocked, incoming, outgoing };

struct SearchRow {
    users::Person person;
    Relationship relationship = Relationship::none;
    std::optional<std::int64_t> friendshipId;  // for incoming and outgoing requests
    bool presenceVisible = false;
};

// The two sides of one friendship row.
struct FriendshipPair {
    std::int64_t friendshipId = 0;
    std::int64_t requesterId = 0;
    std::int64_t addresseeId = 0;
};

// Why a friend request was not made.
enum class RequestRefusal {
    targetUnavailable,  // no such user, a bot, or one who blocked the requester: told apart nowhere
    targetBlocked,      // the requester blocked the target
    alreadyFriends,
    outgoingPending,  // the requester already asked
    incomingPending,  // the target already asked the requester
};
using RequestResult = std::expected<std::int64_t, RequestRefusal>;  // the friendship id

struct AcceptedFriendship {
    FriendshipPair pair;
    std::optional<std::int64_t> directConversationId;
};

struct BlockResult {
    bool added = false;            // false: the block existed, and nothing changed
    bool endedFriendship = false;  // they were friends until this block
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

    // Users whose username or display name contains `query` (lower case), prefix matches first, then by
    // display name; never the user, a bot or someone who blocked the user; at most `limit`.
    virtual std::expected<std::vector<SearchRow>, db::DbError> search(std::int64_t userId,
                                                                      const std::string& query,
                                                                      std::size_t limit) = 0;
    // Whether the user may see the other's presence: themselves, a friend, or someone they share a server
    // or a conversation with.
    virtual std::expected<bool, db::DbError> sharesPresence(std::int64_t userId, std::int64_t otherId) = 0;
    // Everyone who blocked the user.
    virtual std::expected<std::vector<std::int64_t>, db::DbError> blockersOf(std::int64_t userId) = 0;

    // Asks `targetId` to be friends, unless a RequestRefusal applies; a rejected request of the pair, in
    // either direction, becomes the new pending one. Checked and written in one transaction.
    virtual std::expected<RequestResult, db::DbError> sendRequest(std::int64_t requesterId,
                                                                  std::int64_t targetId,
                                                                  const std::string& now) = 0;
    // The pending request `friendshipId` addressed to `addresseeId` becomes accepted; nothing when there is
    // no such request.
    virtual std::expected<std::optional<AcceptedFriendship>, db::DbError> acceptRequest(
        std::int64_t friendshipId, std::int64_t addresseeId, const std::string& now) = 0;
    // The same, becoming rejected.
    virtual std::expected<std::optional<FriendshipPair>, db::DbError> rejectRequest(
        std::int64_t friendshipId, std::int64_t addresseeId, const std::string& now) = 0;
    // Deletes the pending request `friendshipId` that `requesterId` sent; nothing when there is none.
    virtual std::expected<std::optional<FriendshipPair>, db::DbError> cancelRequest(
        std::int64_t friendshipId, std::int64_t requesterId) = 0;
    // Ends the friendship of the two users; false when they were not friends.
    virtual std::expected<bool, db::DbError> removeFriendship(std::int64_t userId, std::int64_t otherId) = 0;

    // A pending request from `requesterId`; answers its friendship id. Fails when the pair already has one.
    virtual std::expected<std::int64_t, db::DbError> addRequest(std::int64_t requesterId,
                                                                std::int64_t addresseeId,
                                                                const std::string& now) = 0;
    // An accepted friendship; answers its id. Fails when the pair already has one.
    virtual std::expected<std::int64_t, db::DbError> addFriendship(std::int64_t requesterId,
                                                                   std::int64_t addresseeId,
                                                                   const std::string& now) = 0;
    // Blocks `blockedId` and ends any friendship or request of the pair, in one transaction; a block
    // that exists stays as it was. Nothing when `blockedId` is no user.
    virtual std::expected<std::optional<BlockResult>, db::DbError> addBlock(std::int64_t blockerId,
                                                                            std::int64_t blockedId,
                                                                            const std::string& now) = 0;
    // False when there was no such block.
    virtual std::expected<bool, db::DbError> removeBlock(std::int64_t blockerId, std::int64_t blockedId) = 0;
};

std::unique_ptr<FriendRepository> makeSqliteFriendRepository(db::Database& database);

}  // namespace parlune::service::friends
