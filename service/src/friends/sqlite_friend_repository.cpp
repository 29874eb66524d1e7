#include "db/connection.h"
#include "db/statement.h"
#include "friends/friend_repository.h"

namespace parlune::service::friends {
namespace {

// The other side of friendship f as seen by ?1, with the columns of users::personColumns.
const std::string kOtherPerson = users::personColumns("o");

// The direct conversation of the pair (?1, o.id), when one exists.
constexpr std::string_view kDirectConversation =
    "(SELECT c.id FROM conversations c"
    " WHERE c.direct_key = min(?1, o.id) || ':' || max(?1, o.id))";

// The ids of the friends of the user bound to `parameter` ("?1").
std::string friendIdsOf(std::string_view parameter) {
    const std::string p(parameter);
    return "SELECT CASE WHEN f.requester_id = " + p + " THEN f.addressee_id ELSE f.requester_id END" +
           " FROM friendships f WHERE (f.requester_id = " + p + " OR f.addressee_id = " + p +
           ") AND f.state = 'accepted'";
}

std::string friendsSql() {
    return "SELECT " + kOtherPerson + ", " + std::string(kDirectConversation) +
           ", coalesce(f.responded_at, f.created_at)"
           " FROM friendships f"
           " JOIN users o ON o.id = CASE WHEN f.requester_id = ?1 THEN f.addressee_id ELSE f.requester_id END"
           " WHERE (f.requester_id = ?1 OR f.addressee_id = ?1) AND f.state = 'accepted'"
           " ORDER BY o.display_name COLLATE NOCASE, o.id";
}

// Pending requests where ?1 is on the side named by `ownColumn`; the other side is read.
std::string requestsSql(std::string_view ownColumn, std::string_view otherColumn) {
    return "SELECT f.id, " + kOtherPerson + ", f.created_at FROM friendships f JOIN users o ON o.id = f." +
           std::string(otherColumn) + " WHERE f." + std::string(ownColumn) +
           " = ?1 AND f.state = 'pending' ORDER BY f.created_at DESC, f.id DESC";
}

std::string blocksSql(std::string_view ownColumn, std::string_view otherColumn) {
    return "SELECT " + kOtherPerson + ", b.created_at FROM user_blocks b JOIN users o ON o.id = b." +
           std::string(otherColumn) + " WHERE b." + std::string(ownColumn) +
           " = ?1 ORDER BY b.created_at DESC, o.id";
}

template <typename ReadRow>
auto collectFor(db::Connection& connection, const std::string& sql, std::int64_t userId, ReadRow readRow)
    -> std::expected<std::vector<std::invoke_result_t<ReadRow, const db::Statement&>>, db::DbError> {
    auto rows = connection.prepare(sql);
    if (!rows) return std::unexpected(rows.error());
    rows->bind(1, userId);
    return rows->collect(readRow);
}

RequestRow readRequest(const db::Statement& row) {
    return RequestRow{row.columnInt64(0), users::readPerson(row, 1), row.columnText(6)};
}

BlockRow readBlock(const db::Statement& row) {
    return BlockRow{users::readPerson(row, 0), row.columnText(5)};
}

class SqliteFriendRepository final : public FriendRepository {
  public:
    explicit SqliteFriendRepository(db::Database& database) : database_(database) {}

    std::expected<Overview, db::DbError> overview(std::int64_t userId) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        Overview result;

        auto friends = collectFor(connection, friendsSql(), userId, [](const db::Statement& row) {
            return FriendRow{users::readPerson(row, 0), row.columnOptionalInt64(5), row.columnText(6)};
        });
        if (!friends) return std::unexpected(friends.error());
        result.friends = std::move(*friends);

        auto incoming =
            collectFor(connection, requestsSql("addressee_id", "requester_id"), userId, readRequest);
        if (!incoming) return std::unexpected(incoming.error());
        result.incomingRequests = std::move(*incoming);
        auto outgoing =
            collectFor(connection, requestsSql("requester_id", "addressee_id"), userId, readRequest);
        if (!outgoing) return std::unexpected(outgoing.error());
        result.outgoingRequests = std::move(*outgoing);

        auto blocked = collectFor(connection, blocksSql("blocker_id", "blocked_id"), userId, readBlock);
        if (!blocked) return std::unexpected(blocked.error());
        result.blockedUsers = std::move(*blocked);
        auto blockedBy = collectFor(connection, blocksSql("blocked_id", "blocker_id"), userId, readBlock);
        if (!blockedBy) return std::unexpected(blockedBy.error());
        result.blockedByUsers = std::move(*blockedBy);
        return result;
    }

    std::expected<std::optional<FriendshipRow>, db::DbError> friendship(std::int64_t userId,
                                                                        std::int64_t otherId) override {
        auto lease = database_.lease();
        auto row = lease->prepare("SELECT coalesce(f.responded_at, f.created_at), " +
                                  std::string(kDirectConversation) +
                                  " FROM friendships f JOIN users o ON o.id = ?2"
                                  " WHERE min(f.requester_id, f.addressee_id) = min(?1, ?2)"
                                  " AND max(f.requester_id, f.addressee_id) = max(?1, ?2)"
                                  " AND f.state = 'accepted'");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, userId).bind(2, otherId).step();
        if (!found) return std::unexpected(found.error());
        if (!*found) return std::nullopt;
        return FriendshipRow{row->columnText(0), row->columnOptionalInt64(1)};
    }

    std::expected<BlockState, db::DbError> blockState(std::int64_t userId, std::int64_t otherId) override {
        auto lease = database_.lease();
        auto row = lease->prepare(
            "SELECT EXISTS (SELECT 1 FROM user_blocks WHERE blocker_id = ?1 AND blocked_id = ?2),"
            " EXISTS (SELECT 1 FROM user_blocks WHERE blocker_id = ?2 AND blocked_id = ?1)");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, userId).bind(2, otherId).step();
        if (!found) return std::unexpected(found.error());
        return BlockState{row->columnBool(0), row->columnBool(1)};
    }

    std::expected<std::vector<users::Person>, db::DbError> mutualFriends(std::int64_t userId,
                                                                         std::int64_t otherId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare("SELECT " + kOtherPerson + " FROM users o WHERE o.id IN (" +
                                   friendIdsOf("?1") + ") AND o.id IN (" + friendIdsOf("?2") +
                                   ") ORDER BY o.display_name COLLATE NOCASE, o.id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId).bind(2, otherId);
        return rows->collect([](const db::Statement& row) { return users::readPerson(row, 0); });
    }

    std::expected<std::int64_t, db::DbError> addRequest(std::int64_t requesterId, std::int64_t addresseeId,
                                                        const std::string& now) override {
        return insert(requesterId, addresseeId, "pending", now, std::nullopt);
    }

    std::expected<std::int64_t, db::DbError> addFriendship(std::int64_t requesterId, std::int64_t addresseeId,
                                                           const std::string& now) override {
        return insert(requesterId, addresseeId, "accepted", now, now);
    }

    std::expected<void, db::DbError> addBlock(std::int64_t blockerId, std::int64_t blockedId,
                                              const std::string& now) override {
        auto lease = database_.lease();
        auto statement = lease->prepare(
            "INSERT INTO user_blocks (blocker_id, blocked_id, created_at) VALUES (?1, ?2, ?3)"
            " ON CONFLICT DO NOTHING");
        if (!statement) return std::unexpected(statement.error());
        return statement->bind(1, blockerId).bind(2, blockedId).bind(3, now).run();
    }

  private:
    std::expected<std::int64_t, db::DbError> insert(std::int64_t requesterId, std::int64_t addresseeId,
                                                    std::string_view state, const std::string& createdAt,
                                                    const std::optional<std::string>& respondedAt) {
        auto lease = database_.lease();
        auto statement = lease->prepare(
            "INSERT INTO friendships (requester_id, addressee_id, state, created_at, responded_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5)");
        if (!statement) return std::unexpected(statement.error());
        auto ok = statement->bind(1, requesterId)
                      .bind(2, addresseeId)
                      .bind(3, state)
                      .bind(4, createdAt)
                      .bind(5, respondedAt)
                      .run();
        if (!ok) return std::unexpected(ok.error());
        return lease->lastInsertRowId();
    }

    db::Database& database_;
};

}  // namespace

std::unique_ptr<FriendRepository> makeSqliteFriendRepository(db::Database& database) {
    return std::make_unique<SqliteFriendRepository>(database);
}

}  // namespace parlune::service::friends
