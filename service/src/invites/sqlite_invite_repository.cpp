/*
 * Stores invites in SQLite and carries out joins. Each public method leases a connection, prepares
 * and runs its statements on it, and passes failures on as DbError. Times are written as ISO text.
 * Queries that return a full invite share one column list, which readInvite reads by position.
 * Only join opens a transaction, because it alone has to keep several checks and two writes
 * together.
 */
#include "db/connection.h"
#include "db/statement.h"
#include "http/json_util.h"
#include "invites/invite_repository.h"

namespace parlune::service::invites {
namespace {

// Columns of InviteRow, in the order readInvite() expects.
constexpr std::string_view kInviteColumns =
    "i.id, i.code, i.server_id, i.expires_at, i.max_uses, i.use_count, u.display_name, i.created_at";

// The positions follow kInviteColumns, so a column moved there must move here too. The list fills
// 0 to 7; a query that adds columns of its own reads them from 8 on.
InviteRow readInvite(const db::Statement& row) {
    return InviteRow{row.columnInt64(0),        row.columnText(1),          row.columnInt64(2),
                     row.columnOptionalText(3), row.columnOptionalInt64(4), row.columnInt64(5),
                     row.columnText(6),         row.columnText(7)};
}

// Puts the shared columns between two pieces of a query. The pieces bring their own spaces and
// commas, and `after` must define the aliases the columns use: i for invites and u for users.
std::string sql(std::string_view before, std::string_view after) {
    return std::string(before) + std::string(kInviteColumns) + std::string(after);
}

// No expiry means permanent. Otherwise the expiry moment itself already counts as expired.
bool hasExpired(const std::optional<std::string>& expiresAt, std::chrono::system_clock::time_point now) {
    if (!expiresAt) return false;
    const auto at = http::parseIsoTime(*expiresAt);
    return !at || *at <= now;  // an unreadable expiry never admits anyone
}

// True when the statement (with its values bound) finds a row.
std::expected<bool, db::DbError> exists(db::Connection& connection, std::string_view query,
                                        std::int64_t serverId, std::int64_t userId) {
    // The query must take the server as ?1 and the user as ?2; which columns it selects does not
    // matter.
    auto row = connection.prepare(query);
    if (!row) return std::unexpected(row.error());
    return row->bind(1, serverId).bind(2, userId).step();
}

class SqliteInviteRepository final : public InviteRepository {
  public:
    explicit SqliteInviteRepository(db::Database& database) : database_(database) {}

    // ON CONFLICT (code) turns a taken code into zero changed rows instead of an error, and the
    // resulting nullopt lets the caller try another code. Violations of other constraints still
    // come back as errors.
    std::expected<std::optional<InviteRow>, db::DbError> create(const NewInvite& invite,
                                                                const std::string& code) override {
        auto lease = database_.lease();
        auto insert = lease->prepare(
            "INSERT INTO invites (code, server_id, creator_id, expires_at, max_uses, created_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (code) DO NOTHING");
        if (!insert) return std::unexpected(insert.error());
        std::optional<std::string> expiresAt;
        if (invite.expiresAt) expiresAt = http::formatIsoTime(*invite.expiresAt);
        insert->bind(1, code)
            .bind(2, invite.serverId)
            .bind(3, invite.creatorId)
            .bind(4, expiresAt)
            .bind(5, invite.maxUses)
            .bind(6, http::formatIsoTime(invite.createdAt));
        if (auto ok = insert->run(); !ok) return std::unexpected(ok.error());
        // The change count and the last row id belong to the connection, so both must be read on
        // this lease, before another statement writes on it.
        if (lease->changes() == 0) return std::nullopt;
        // Reads the row back because the answer needs the creator's display name, which comes from
        // the users table.
        return findById(*lease, lease->lastInsertRowId());
    }

    // The id decides between invites with the same stored creation time, so the order stays the
    // same from call to call. Sorting compares the stored text, which relies on formatIsoTime
    // writing one uniform format.
    std::expected<std::vector<InviteRow>, db::DbError> listForServer(std::int64_t serverId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(sql("SELECT ",
                                       " FROM invites i JOIN users u ON u.id = i.creator_id"
                                       " WHERE i.server_id = ?1 ORDER BY i.created_at DESC, i.id DESC"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        return rows->collect(readInvite);
    }

    // Matching server_id as well as the id keeps someone who manages one server from deleting
    // another server's invite. Both a foreign and an unknown id change no row and give false.
    std::expected<bool, db::DbError> remove(std::int64_t serverId, std::int64_t inviteId) override {
        auto lease = database_.lease();
        auto erase = lease->prepare("DELETE FROM invites WHERE id = ?1 AND server_id = ?2");
        if (!erase) return std::unexpected(erase.error());
        if (auto ok = erase->bind(1, inviteId).bind(2, serverId).run(); !ok)
            return std::unexpected(ok.error());
        return lease->changes() > 0;
    }

    // Judges neither expiry nor the use limit; that is left to the caller. The member count is
    // taken by a subquery at the time of reading. An unknown code gives nullopt.
    std::expected<std::optional<InvitePreview>, db::DbError> findPreview(const std::string& code) override {
        auto lease = database_.lease();
        auto row = lease->prepare(
            sql("SELECT ",
                ", s.name, s.icon_url, (SELECT count(*) FROM server_members m WHERE m.server_id = s.id)"
                " FROM invites i JOIN users u ON u.id = i.creator_id JOIN servers s ON s.id = i.server_id"
                " WHERE i.code = ?1"));
        if (!row) return std::unexpected(row.error());
        row->bind(1, code);
        auto step = row->step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        // Columns 8 to 10 are the server's name, icon and member count, placed after the eight
        // that readInvite takes.
        return InvitePreview{readInvite(*row), row->columnText(8), row->columnOptionalText(9),
                             row->columnInt64(10)};
    }

    // The order of the checks decides which refusal is given: a member who opens an expired invite
    // is told of the membership, and a banned user of the ban. The commit is reached only when all
    // checks and both writes have succeeded.
    std::expected<JoinResult, db::DbError> join(const std::string& code, std::int64_t userId,
                                                std::chrono::system_clock::time_point now) override {
        // A refusal is a successful storage result that holds a reason, which keeps it apart from
        // a DbError.
        const auto refuse = [](JoinRefusal why) { return JoinResult(std::unexpect, why); };
        auto lease = database_.lease();
        auto& connection = *lease;
        // Must begin before the first read: a membership or ban read outside the transaction could
        // be out of date by the time the member is added.
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());

        auto invite = connection.prepare("SELECT id, server_id, expires_at FROM invites WHERE code = ?1");
        if (!invite) return std::unexpected(invite.error());
        auto found = invite->bind(1, code).step();
        if (!found) return std::unexpected(found.error());
        if (!*found) return refuse(JoinRefusal::notFound);
        const auto inviteId = invite->columnInt64(0);
        const auto serverId = invite->columnInt64(1);
        const auto expiresAt = invite->columnOptionalText(2);

        auto member = exists(connection, "SELECT 1 FROM server_members WHERE server_id = ?1 AND user_id = ?2",
                             serverId, userId);
        if (!member) return std::unexpected(member.error());
        if (*member) return refuse(JoinRefusal::alreadyMember);
        auto banned = exists(connection,
                             "SELECT 1 FROM server_bans WHERE server_id = ?1 AND user_id = ?2"
                             " AND lifted_at IS NULL",
                             serverId, userId);
        if (!banned) return std::unexpected(banned.error());
        if (*banned) return refuse(JoinRefusal::banned);
        if (hasExpired(expiresAt, now)) return refuse(JoinRefusal::expired);

        // The limit is checked by the same statement that counts the use.
        auto count = connection.prepare(
            "UPDATE invites SET use_count = use_count + 1"
            " WHERE id = ?1 AND (max_uses IS NULL OR use_count < max_uses)");
        if (!count) return std::unexpected(count.error());
        if (auto ok = count->bind(1, inviteId).run(); !ok) return std::unexpected(ok.error());
        // The invite was found in this same transaction, so zero changed rows mean that the limit
        // is reached. With max_uses 5, a use_count of 4 becomes 5 and the join goes on; at 5 the
        // condition 5 < 5 fails.
        if (connection.changes() == 0) return refuse(JoinRefusal::usedUp);

        // Comes after the count, so a used-up invite never gets as far as adding a member. If the
        // insert fails, the function returns before the commit that would also have kept the
        // counted use.
        auto add = connection.prepare(
            "INSERT INTO server_members (server_id, user_id, joined_at) VALUES (?1, ?2, ?3)");
        if (!add) return std::unexpected(add.error());
        if (auto ok = add->bind(1, serverId).bind(2, userId).bind(3, http::formatIsoTime(now)).run(); !ok)
            return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return JoinResult(serverId);
    }

  private:
    // Takes the caller's connection instead of leasing one, so create reads its new row where it
    // was written.
    static std::expected<std::optional<InviteRow>, db::DbError> findById(db::Connection& connection,
                                                                         std::int64_t id) {
        auto row = connection.prepare(
            sql("SELECT ", " FROM invites i JOIN users u ON u.id = i.creator_id WHERE i.id = ?1"));
        if (!row) return std::unexpected(row.error());
        auto step = row->bind(1, id).step();
        if (!step) return std::unexpected(step.error());
        if (!*step) return std::nullopt;
        return readInvite(*row);
    }

    // Kept by reference, so the database must outlive the repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<InviteRepository> makeSqliteInviteRepository(db::Database& database) {
    return std::make_unique<SqliteInviteRepository>(database);
}

}  // namespace parlune::service::invites
