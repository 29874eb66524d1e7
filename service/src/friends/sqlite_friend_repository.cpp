/*
 * Stores friendships, requests and blocks in SQLite and answers the questions asked about them. A
 * friendships row starts as 'pending' or 'accepted'; a pending one is accepted, rejected or
 * deleted, and a rejected one is reused when either side asks again. Pairs are matched through min
 * and max of the two ids, so it does not matter who asked. The SQL fragments share ?1 as the
 * viewing user and o as the other person, and the row readers depend on the column order of the
 * queries. Methods that check before they write do both in one transaction.
 */
#include <algorithm>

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

// The friendships row of the pair (?1, ?2), whoever asked; the one-row-per-pair index answers it.
constexpr std::string_view kPairRow =
    "min(f.requester_id, f.addressee_id) = min(?1, ?2) AND max(f.requester_id, f.addressee_id) = max(?1, ?2)";

// Whether ?1 may see the presence of o: friends, or a shared server or conversation.
constexpr std::string_view kPresenceVisible =
    "(EXISTS (SELECT 1 FROM friendships v WHERE v.state = 'accepted'"
    "   AND min(v.requester_id, v.addressee_id) = min(?1, o.id)"
    "   AND max(v.requester_id, v.addressee_id) = max(?1, o.id))"
    " OR EXISTS (SELECT 1 FROM server_members a JOIN server_members b ON b.server_id = a.server_id"
    "   WHERE a.user_id = ?1 AND b.user_id = o.id)"
    " OR EXISTS (SELECT 1 FROM conversation_members a"
    "   JOIN conversation_members b ON b.conversation_id = a.conversation_id"
    "   WHERE a.user_id = ?1 AND b.user_id = o.id))";

// The ids of the friends of the user bound to `parameter` ("?1").
std::string friendIdsOf(std::string_view parameter) {
    // The CASE picks whichever side is not the user: for user 3, the rows (3, 7) and (9, 3) give 7
    // and 9. The parameter is pasted into the SQL as text, so it must be a placeholder and never a
    // value.
    const std::string p(parameter);
    return "SELECT CASE WHEN f.requester_id = " + p + " THEN f.addressee_id ELSE f.requester_id END" +
           " FROM friendships f WHERE (f.requester_id = " + p + " OR f.addressee_id = " + p +
           ") AND f.state = 'accepted'";
}

// Columns: 0 to 4 the person, 5 the direct conversation or NULL, 6 the time the friendship began.
// That time is the answer to the request, or its creation where no answer time is stored. The id
// at the end of the ordering keeps friends with equal names in a stable order.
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
    // Columns: 0 the friendship id, 1 to 5 the person, 6 the creation time, 7 whether ?1 may see
    // their presence; readRequest relies on this. With addressee_id as the own column the result
    // is the incoming requests, with requester_id the outgoing ones. Both names are pasted into
    // the SQL, so callers pass only literals.
    return "SELECT f.id, " + kOtherPerson + ", f.created_at, " + std::string(kPresenceVisible) +
           " FROM friendships f JOIN users o ON o.id = f." + std::string(otherColumn) + " WHERE f." +
           std::string(ownColumn) + " = ?1 AND f.state = 'pending' ORDER BY f.created_at DESC, f.id DESC";
}

// With blocker_id as the own column this lists the people ?1 has blocked; with the columns
// swapped, the people who have blocked ?1. Columns: 0 to 4 the person, 5 the time of the block, as
// readBlock expects.
std::string blocksSql(std::string_view ownColumn, std::string_view otherColumn) {
    return "SELECT " + kOtherPerson + ", b.created_at FROM user_blocks b JOIN users o ON o.id = b." +
           std::string(otherColumn) + " WHERE b." + std::string(ownColumn) +
           " = ?1 ORDER BY b.created_at DESC, o.id";
}

// Matches ?2 (contains) and ranks ?3 (prefix) against both names; LIKE patterns escape with '\'.
std::string searchSql() {
    // Serves both as a filter and as a sort key. In ORDER BY the expression is 1 or 0, so DESC
    // puts prefix matches first: for "an", "Anna" comes before "Joanna".
    const auto matches = [](std::string_view pattern) {
        const std::string p(pattern);
        return "(lower(o.username) LIKE " + p + " ESCAPE '\\' OR lower(o.display_name) LIKE " + p +
               " ESCAPE '\\')";
    };
    // Columns: 0 to 4 the person, 5 the friendship id, 6 its state, 7 whether ?1 asked, 8 whether
    // ?1 blocked them, 9 presence. relationshipOf and readSearchRow read them by number, so a
    // change here must be made there too. The LEFT JOIN keeps people who have no friendships row
    // with ?1; their columns 5 to 7 are NULL. People blocked by ?1 stay in the result and are
    // marked, while those who blocked ?1 are left out, as are bots and ?1.
    return "SELECT " + kOtherPerson + ", f.id, f.state, f.requester_id = ?1," +
           " EXISTS (SELECT 1 FROM user_blocks b WHERE b.blocker_id = ?1 AND b.blocked_id = o.id), " +
           std::string(kPresenceVisible) +
           " FROM users o"
           " LEFT JOIN friendships f ON min(f.requester_id, f.addressee_id) = min(?1, o.id)"
           "  AND max(f.requester_id, f.addressee_id) = max(?1, o.id)"
           " WHERE o.id <> ?1 AND o.is_bot = 0"
           " AND NOT EXISTS (SELECT 1 FROM user_blocks b WHERE b.blocker_id = o.id AND b.blocked_id = ?1)"
           " AND " +
           matches("?2") + " ORDER BY " + matches("?3") +
           " DESC, o.display_name COLLATE NOCASE, o.username, o.id LIMIT ?4";
}

// Lower case as SQL's lower() has it (ASCII letters only), with LIKE's wildcards and the escape
// character escaped.
std::string likeText(std::string_view text) {
    // For example, 50%_A becomes 50\%\_a, which then matches only those literal characters. Bytes
    // outside ASCII are copied as they are, so UTF-8 sequences stay whole.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') escaped.push_back('\\');
        escaped.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return escaped;
}

// Reads four columns from `first` on: friendship id, state, whether the viewer asked, whether the
// viewer blocked. The block is tested first so that it wins over whatever the friendships row
// says, and the NULL test comes before the state is read because without a row there is none. A
// state that is neither accepted nor rejected counts as pending, and the requester flag then gives
// its direction.
Relationship relationshipOf(const db::Statement& row, int first) {
    if (row.columnBool(first + 3)) return Relationship::blocked;
    if (row.columnIsNull(first)) return Relationship::none;
    const auto state = row.columnText(first + 1);
    if (state == "accepted") return Relationship::friends;
    if (state == "rejected") return Relationship::rejected;
    return row.columnBool(first + 2) ? Relationship::outgoing : Relationship::incoming;
}

// The friendship id is passed on only for a pending request, where it is needed to accept, reject
// or cancel. For friends, rejected requests and blocked people it stays empty even though a row
// may exist.
SearchRow readSearchRow(const db::Statement& row) {
    SearchRow result{users::readPerson(row, 0), relationshipOf(row, 5), std::nullopt, row.columnBool(9)};
    if (result.relationship == Relationship::incoming || result.relationship == Relationship::outgoing)
        result.friendshipId = row.columnInt64(5);
    return result;
}

// Runs a query whose one parameter is the user and collects what readRow makes of each row; the
// element type follows from readRow's return type. It takes a connection instead of leasing one,
// so overview can run all its queries on a single lease.
template <typename ReadRow>
auto collectFor(db::Connection& connection, const std::string& sql, std::int64_t userId, ReadRow readRow)
    -> std::expected<std::vector<std::invoke_result_t<ReadRow, const db::Statement&>>, db::DbError> {
    auto rows = connection.prepare(sql);
    if (!rows) return std::unexpected(rows.error());
    rows->bind(1, userId);
    return rows->collect(readRow);
}

RequestRow readRequest(const db::Statement& row) {
    return RequestRow{row.columnInt64(0), users::readPerson(row, 1), row.columnText(6), row.columnBool(7)};
}

BlockRow readBlock(const db::Statement& row) {
    return BlockRow{users::readPerson(row, 0), row.columnText(5)};
}

// The first column of the first row the statement answers after binding ?1 and ?2, if any. The statement
// is run to its end, so this serves writes with RETURNING as well.
std::expected<std::optional<std::int64_t>, db::DbError> firstId(db::Connection& connection,
                                                                std::string_view sql, std::int64_t first,
                                                                std::int64_t second) {
    // Two kinds of absence meet here: the outer expected carries a database error, while an empty
    // optional means that no row matched.
    auto row = connection.prepare(sql);
    if (!row) return std::unexpected(row.error());
    auto found = row->bind(1, first).bind(2, second).step();
    if (!found) return std::unexpected(found.error());
    if (!*found) return std::nullopt;
    // The id has to be copied before run(), which moves the statement past the row it belongs to.
    const auto id = row->columnOptionalInt64(0);
    if (auto done = row->run(); !done) return std::unexpected(done.error());
    return id;
}

// One query answers both directions by swapping the two parameters. A SELECT of two EXISTS yields
// exactly one row even when there are no blocks, so only a failed step needs handling. The first
// flag is a block set by userId, the second one set by otherId.
std::expected<BlockState, db::DbError> readBlockState(db::Connection& connection, std::int64_t userId,
                                                      std::int64_t otherId) {
    auto row = connection.prepare(
        "SELECT EXISTS (SELECT 1 FROM user_blocks WHERE blocker_id = ?1 AND blocked_id = ?2),"
        " EXISTS (SELECT 1 FROM user_blocks WHERE blocker_id = ?2 AND blocked_id = ?1)");
    if (!row) return std::unexpected(row.error());
    auto found = row->bind(1, userId).bind(2, otherId).step();
    if (!found) return std::unexpected(found.error());
    return BlockState{row->columnBool(0), row->columnBool(1)};
}

// An account with this id exists; with `peopleOnly`, one that is not a bot.
std::expected<bool, db::DbError> accountExists(db::Connection& connection, std::int64_t userId,
                                               bool peopleOnly) {
    // When ?2 is 0 the first half of the condition holds and bots count too; otherwise is_bot must
    // be 0. sendRequest asks for people only, while addBlock accepts bots as well.
    auto row = connection.prepare("SELECT 1 FROM users WHERE id = ?1 AND (?2 = 0 OR is_bot = 0)");
    if (!row) return std::unexpected(row.error());
    return row->bind(1, userId).bind(2, peopleOnly).step();
}

// Results are layered: the outer expected fails only for database errors, while an ordinary
// outcome such as "no such request" is an empty optional, false or a refusal inside it. Callers
// must check the outer layer before they look at the inner one.
class SqliteFriendRepository final : public FriendRepository {
  public:
    explicit SqliteFriendRepository(db::Database& database) : database_(database) {}

    std::expected<Overview, db::DbError> overview(std::int64_t userId) override {
        // The five lists are read one after another on the same lease. The first failure returns
        // its error and drops the lists read so far, so a caller never gets a partly filled
        // overview.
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
        // The join on users does not narrow the friendship; it is there because
        // kDirectConversation refers to o.id, here the user bound to ?2. A pending or rejected row
        // counts as no friendship and gives an empty optional.
        auto lease = database_.lease();
        auto row = lease->prepare("SELECT coalesce(f.responded_at, f.created_at), " +
                                  std::string(kDirectConversation) +
                                  " FROM friendships f JOIN users o ON o.id = ?2 WHERE " +
                                  std::string(kPairRow) + " AND f.state = 'accepted'");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, userId).bind(2, otherId).step();
        if (!found) return std::unexpected(found.error());
        if (!*found) return std::nullopt;
        return FriendshipRow{row->columnText(0), row->columnOptionalInt64(1)};
    }

    std::expected<BlockState, db::DbError> blockState(std::int64_t userId, std::int64_t otherId) override {
        // The query itself sits in a free function so that sendRequest can run it on the
        // connection that holds its transaction.
        auto lease = database_.lease();
        return readBlockState(*lease, userId, otherId);
    }

    // Intersects the two sets of friends: if one user has 2, 3 and 4 and the other has 3, 4 and 6,
    // the result is 3 and 4. Here ?2 is a user in its own right, not the other side of a row.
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

    std::expected<std::vector<SearchRow>, db::DbError> search(std::int64_t userId, const std::string& query,
                                                              std::size_t limit) override {
        // The text is escaped before the wildcards are added, so only the ones added here act as
        // wildcards. The query "An" binds %an% for matching and an% for ranking. An empty query
        // turns into %%, which matches any name, so `limit` alone bounds the result.
        const auto text = likeText(query);
        auto lease = database_.lease();
        auto rows = lease->prepare(searchSql());
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId)
            .bind(2, "%" + text + "%")
            .bind(3, text + "%")
            .bind(4, static_cast<std::int64_t>(limit));
        return rows->collect(readSearchRow);
    }

    std::expected<bool, db::DbError> sharesPresence(std::int64_t userId, std::int64_t otherId) override {
        // Users see their own presence without a query, so this holds even for an id that has no
        // account.
        if (userId == otherId) return true;
        auto lease = database_.lease();
        auto row =
            lease->prepare("SELECT " + std::string(kPresenceVisible) + " FROM users o WHERE o.id = ?2");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, userId).bind(2, otherId).step();
        if (!found) return std::unexpected(found.error());
        // An unknown otherId yields no row and therefore false; the column is read only once a row
        // is there.
        return *found && row->columnBool(0);
    }

    // The query has no ORDER BY, so callers must not rely on the order of the ids.
    std::expected<std::vector<std::int64_t>, db::DbError> blockersOf(std::int64_t userId) override {
        auto lease = database_.lease();
        return collectFor(*lease, "SELECT blocker_id FROM user_blocks WHERE blocked_id = ?1", userId,
                          [](const db::Statement& row) { return row.columnInt64(0); });
    }

    // Checks the target account, then blocks, then the pair's existing row, and the first check
    // that fails decides the refusal. The checks and the write share one transaction, so the
    // request is stored on the basis of what was just read. Refusals return before anything has
    // been written, which is why they need no commit.
    std::expected<RequestResult, db::DbError> sendRequest(std::int64_t requesterId, std::int64_t targetId,
                                                          const std::string& now) override {
        // RequestResult is itself an expected whose error is the refusal. std::unexpect builds
        // that inner error, whereas returning std::unexpected directly would address the outer
        // one, which carries a DbError.
        const auto refuse = [](RequestRefusal why) { return RequestResult(std::unexpect, why); };
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());

        // A bot never answers a request: it is not offered as someone to ask.
        auto person = accountExists(connection, targetId, true);
        if (!person) return std::unexpected(person.error());
        if (!*person) return refuse(RequestRefusal::targetUnavailable);
        auto blocks = readBlockState(connection, requesterId, targetId);
        if (!blocks) return std::unexpected(blocks.error());
        // One's own block is named; the target's is answered like a missing account.
        if (blocks->blockedByUser) return refuse(RequestRefusal::targetBlocked);
        if (blocks->blockedByOther) return refuse(RequestRefusal::targetUnavailable);

        // The pair is matched in either direction, so a request the target has already sent to
        // this user is found as well.
        auto existing = connection.prepare("SELECT f.id, f.state, f.requester_id FROM friendships f WHERE " +
                                           std::string(kPairRow));
        if (!existing) return std::unexpected(existing.error());
        auto found = existing->bind(1, requesterId).bind(2, targetId).step();
        if (!found) return std::unexpected(found.error());

        std::int64_t friendshipId = 0;
        if (!*found) {
            auto inserted = insert(connection, requesterId, targetId, "pending", now, std::nullopt);
            if (!inserted) return std::unexpected(inserted.error());
            friendshipId = *inserted;
        } else {
            // A renewed request keeps the id of the rejected one. Requester and addressee are both
            // rewritten because the side that was asked before may be the one asking now.
            friendshipId = existing->columnInt64(0);
            const auto state = existing->columnText(1);
            if (state == "accepted") return refuse(RequestRefusal::alreadyFriends);
            if (state == "pending") {
                // The stored requester tells whose request is waiting. With a row from 4 to 9, a
                // second request by 4 is refused as outgoingPending, and one by 9 as
                // incomingPending, since 9 can accept the one already there.
                return refuse(existing->columnInt64(2) == requesterId ? RequestRefusal::outgoingPending
                                                                      : RequestRefusal::incomingPending);
            }
            // A rejected request of either side: the pair's one row becomes this new request.
            auto renew = connection.prepare(
                "UPDATE friendships SET requester_id = ?2, addressee_id = ?3, state = 'pending',"
                " created_at = ?4, responded_at = NULL WHERE id = ?1");
            if (!renew) return std::unexpected(renew.error());
            if (auto ok =
                    renew->bind(1, friendshipId).bind(2, requesterId).bind(3, targetId).bind(4, now).run();
                !ok)
                return std::unexpected(ok.error());
        }
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return RequestResult(friendshipId);
    }

    // Accepts the request and looks up the pair's direct conversation in one transaction. An empty
    // optional means that no pending request with this id is addressed to this user: the id is
    // unknown, it belongs to someone else, or it was answered before.
    std::expected<std::optional<AcceptedFriendship>, db::DbError> acceptRequest(
        std::int64_t friendshipId, std::int64_t addresseeId, const std::string& now) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto pair = answer(connection, friendshipId, addresseeId, "accepted", now);
        if (!pair) return std::unexpected(pair.error());
        if (!*pair) return std::nullopt;
        // The key puts the smaller id first, compared as numbers: requester 12 and addressee 7
        // give "7:12". A pair without a conversation is no error; the friendship is still accepted
        // and the conversation id stays empty.
        auto direct = firstId(
            connection, "SELECT id FROM conversations WHERE direct_key = min(?1, ?2) || ':' || max(?1, ?2)",
            (*pair)->requesterId, addresseeId);
        if (!direct) return std::unexpected(direct.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return AcceptedFriendship{**pair, *direct};
    }

    // A single UPDATE does the work, so no explicit transaction is opened. The row stays in the
    // table as 'rejected', where search reports it and sendRequest can turn it into a new request.
    std::expected<std::optional<FriendshipPair>, db::DbError> rejectRequest(std::int64_t friendshipId,
                                                                            std::int64_t addresseeId,
                                                                            const std::string& now) override {
        auto lease = database_.lease();
        return answer(*lease, friendshipId, addresseeId, "rejected", now);
    }

    // The conditions are part of the DELETE, so only the requester can withdraw the request and
    // only while it is pending; no separate read is needed first. Unlike a rejection this leaves
    // no row behind, and RETURNING supplies the addressee before the row is gone.
    std::expected<std::optional<FriendshipPair>, db::DbError> cancelRequest(
        std::int64_t friendshipId, std::int64_t requesterId) override {
        auto lease = database_.lease();
        auto addressee = firstId(*lease,
                                 "DELETE FROM friendships WHERE id = ?1 AND requester_id = ?2"
                                 " AND state = 'pending' RETURNING addressee_id",
                                 friendshipId, requesterId);
        if (!addressee) return std::unexpected(addressee.error());
        if (!*addressee) return std::nullopt;
        return FriendshipPair{friendshipId, requesterId, **addressee};
    }

    // Either friend may end the friendship, since the pair matches in both directions. Pending and
    // rejected rows are left alone and give false.
    std::expected<bool, db::DbError> removeFriendship(std::int64_t userId, std::int64_t otherId) override {
        auto lease = database_.lease();
        auto statement = lease->prepare("DELETE FROM friendships AS f WHERE " + std::string(kPairRow) +
                                        " AND f.state = 'accepted'");
        if (!statement) return std::unexpected(statement.error());
        if (auto ok = statement->bind(1, userId).bind(2, otherId).run(); !ok)
            return std::unexpected(ok.error());
        // changes() refers to the latest write on this connection, so it must be read on the same
        // lease and before another write.
        return lease->changes() > 0;
    }

    // Inserts directly, without the checks sendRequest makes for the account, blocks or an
    // existing row. The caller has to know that the pair has no row yet.
    std::expected<std::int64_t, db::DbError> addRequest(std::int64_t requesterId, std::int64_t addresseeId,
                                                        const std::string& now) override {
        auto lease = database_.lease();
        return insert(*lease, requesterId, addresseeId, "pending", now, std::nullopt);
    }

    // Skips the pending state, and the same checks as addRequest. `now` serves as both creation
    // and answer time, so the friendship counts from that moment.
    std::expected<std::int64_t, db::DbError> addFriendship(std::int64_t requesterId, std::int64_t addresseeId,
                                                           const std::string& now) override {
        auto lease = database_.lease();
        return insert(*lease, requesterId, addresseeId, "accepted", now, now);
    }

    // Records the block and deletes the pair's friendships row, whatever its state, in one
    // transaction, so that a stored block never stands beside a friendship or request left over
    // from before. An empty optional means there is no such account.
    std::expected<std::optional<BlockResult>, db::DbError> addBlock(std::int64_t blockerId,
                                                                    std::int64_t blockedId,
                                                                    const std::string& now) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto known = accountExists(connection, blockedId, false);
        if (!known) return std::unexpected(known.error());
        if (!*known) return std::nullopt;

        auto block = connection.prepare(
            "INSERT INTO user_blocks (blocker_id, blocked_id, created_at) VALUES (?1, ?2, ?3)"
            " ON CONFLICT DO NOTHING");
        if (!block) return std::unexpected(block.error());
        if (auto ok = block->bind(1, blockerId).bind(2, blockedId).bind(3, now).run(); !ok)
            return std::unexpected(ok.error());
        // Must be read before the DELETE below, which replaces the count. A block that already
        // existed leaves it at 0 through DO NOTHING and keeps its first creation time.
        const bool added = connection.changes() > 0;
        // RETURNING tells what was lost: true for a friendship, false for a pending or rejected
        // request. The second flag of the result is therefore true only if the two were friends.
        auto ended = connection.prepare("DELETE FROM friendships AS f WHERE " + std::string(kPairRow) +
                                        " RETURNING state = 'accepted'");
        if (!ended) return std::unexpected(ended.error());
        auto states = ended->bind(1, blockerId).bind(2, blockedId).collect([](const db::Statement& row) {
            return row.columnBool(0);
        });
        if (!states) return std::unexpected(states.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return BlockResult{added, std::ranges::find(*states, true) != states->end()};
    }

    // Lifts the block in this one direction only; a block set by the other side stays. The
    // friendship or request that addBlock deleted does not come back.
    std::expected<bool, db::DbError> removeBlock(std::int64_t blockerId, std::int64_t blockedId) override {
        auto lease = database_.lease();
        auto statement = lease->prepare("DELETE FROM user_blocks WHERE blocker_id = ?1 AND blocked_id = ?2");
        if (!statement) return std::unexpected(statement.error());
        if (auto ok = statement->bind(1, blockerId).bind(2, blockedId).run(); !ok)
            return std::unexpected(ok.error());
        return lease->changes() > 0;
    }

  private:
    // The pending request `friendshipId` addressed to `addresseeId` takes `state`.
    static std::expected<std::optional<FriendshipPair>, db::DbError> answer(db::Connection& connection,
                                                                            std::int64_t friendshipId,
                                                                            std::int64_t addresseeId,
                                                                            std::string_view state,
                                                                            const std::string& now) {
        // Whether the request is pending and addressed to this user is checked in the UPDATE
        // itself, so a request can be answered only once. If 2 asked 8 under id 5, the first
        // answer by 8 returns the pair {5, 2, 8}; a second one, or one by 2, matches no row and
        // returns empty.
        auto statement = connection.prepare(
            "UPDATE friendships SET state = ?3, responded_at = ?4"
            " WHERE id = ?1 AND addressee_id = ?2 AND state = 'pending' RETURNING requester_id");
        if (!statement) return std::unexpected(statement.error());
        auto found = statement->bind(1, friendshipId).bind(2, addresseeId).bind(3, state).bind(4, now).step();
        if (!found) return std::unexpected(found.error());
        if (!*found) return std::nullopt;
        // The requester is copied before run() leaves the row. run() then finishes the statement,
        // which must happen before acceptRequest commits, as SQLite does not commit while a write
        // is still in progress.
        const FriendshipPair pair{friendshipId, statement->columnInt64(0), addresseeId};
        if (auto done = statement->run(); !done) return std::unexpected(done.error());
        return pair;
    }

    // Works on the caller's connection, so sendRequest can use it inside its transaction. An empty
    // respondedAt marks a request that has not been answered yet.
    static std::expected<std::int64_t, db::DbError> insert(db::Connection& connection,
                                                           std::int64_t requesterId, std::int64_t addresseeId,
                                                           std::string_view state,
                                                           const std::string& createdAt,
                                                           const std::optional<std::string>& respondedAt) {
        auto statement = connection.prepare(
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
        // The id belongs to the latest insert on this connection, so no other insert may come in
        // between.
        return connection.lastInsertRowId();
    }

    // Not owned: the database must outlive the repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<FriendRepository> makeSqliteFriendRepository(db::Database& database) {
    return std::make_unique<SqliteFriendRepository>(database);
}

}  // namespace parlune::service::friends
