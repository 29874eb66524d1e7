/*
 * Reads and writes the sessions table, with one SQL statement per method. Statements that return
 * whole rows share one column list and one row reader, which must agree on the order. Ending a
 * session fills revoked_at instead of deleting the row, and each revoking UPDATE requires the
 * column to be null, so the first revocation time stands. The current time is passed in by the
 * caller, never read here.
 */
#include "auth/sqlite_session_repository.h"

namespace parlune::service::auth {
namespace {

// readSession picks these up by index, 0 for id up to 7 for revoked_at; a column added in the
// middle shifts all that follow.
constexpr std::string_view kSessionColumns =
    "id, user_id, device_label, user_agent, ip_address, created_at, last_seen_at, revoked_at";

// Puts the column list between two pieces of SQL. The pieces bring their own spaces: "SELECT " and
// " FROM sessions" work, while "SELECT" would run into "id". Values never pass through here; they
// are bound as parameters.
std::string withSessionColumns(std::string_view before, std::string_view after) {
    std::string sql(before);
    sql += kSessionColumns;
    sql += after;
    return sql;
}

// Fills the record by position, so the order of its fields matters as well. Nullable columns go
// through columnOptionalText, which keeps NULL apart from empty text.
SessionRecord readSession(const db::Statement& row) {
    return SessionRecord{row.columnInt64(0),        row.columnInt64(1),        row.columnOptionalText(2),
                         row.columnOptionalText(3), row.columnOptionalText(4), row.columnText(5),
                         row.columnText(6),         row.columnOptionalText(7)};
}

// Runs a statement that changes rows and answers how many it changed.
std::expected<std::int64_t, db::DbError> runCounting(db::Connection& connection, db::Statement& statement) {
    if (auto ok = statement.run(); !ok) return std::unexpected(ok.error());
    // The count belongs to the connection, not the statement, so it must be read before anything
    // else runs on that connection.
    return connection.changes();
}

}  // namespace

std::expected<SessionRecord, db::DbError> SqliteSessionRepository::create(const NewSession& session,
                                                                          std::string_view now) {
    return database_.withConnection([&](db::Connection& connection)
                                        -> std::expected<SessionRecord, db::DbError> {
        // ?5 is bound once and used twice, so a new session starts with last_seen_at equal to
        // created_at. RETURNING brings back the id the database assigned without a second query.
        auto insert = connection.prepare(withSessionColumns(
            "INSERT INTO sessions (user_id, device_label, user_agent, ip_address, created_at, last_seen_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?5) RETURNING ",
            ""));
        if (!insert) return std::unexpected(insert.error());
        insert->bind(1, session.userId)
            .bind(2, session.deviceLabel)
            .bind(3, session.userAgent)
            .bind(4, session.ipAddress)
            .bind(5, now);
        auto row = insert->step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return std::unexpected(db::DbError{0, "the new session was not returned"});
        // The row is copied out before run() finishes the statement, since its columns are
        // readable only while it is current.
        SessionRecord created = readSession(*insert);
        if (auto done = insert->run(); !done) return std::unexpected(done.error());
        return created;
    });
}

std::expected<std::optional<SessionRecord>, db::DbError> SqliteSessionRepository::find(std::int64_t id) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<SessionRecord>, db::DbError> {
            auto query = connection.prepare(withSessionColumns("SELECT ", " FROM sessions WHERE id = ?1"));
            if (!query) return std::unexpected(query.error());
            query->bind(1, id);
            auto row = query->step();
            if (!row) return std::unexpected(row.error());
            // A missing session is an empty result, not an error. Revoked sessions are found too,
            // so callers must test isRevoked() themselves.
            if (!*row) return std::optional<SessionRecord>{};
            return readSession(*query);
        });
}

std::expected<std::vector<SessionRecord>, db::DbError> SqliteSessionRepository::listActive(
    std::int64_t userId) {
    return database_.withConnection([&](db::Connection& connection)
                                        -> std::expected<std::vector<SessionRecord>, db::DbError> {
        // The id breaks ties and keeps the order stable: sessions 3 and 9 last seen at the same
        // time list 9 first.
        auto query = connection.prepare(withSessionColumns(
            "SELECT ",
            " FROM sessions WHERE user_id = ?1 AND revoked_at IS NULL ORDER BY last_seen_at DESC, id DESC"));
        if (!query) return std::unexpected(query.error());
        query->bind(1, userId);
        return query->collect(readSession);
    });
}

std::expected<void, db::DbError> SqliteSessionRepository::touch(std::int64_t id, std::string_view now,
                                                                const std::optional<std::string>& ipAddress) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        // Without a new address, coalesce keeps the stored one instead of overwriting it with
        // null. An unknown id changes no row and still counts as success.
        auto update = connection.prepare(
            "UPDATE sessions SET last_seen_at = ?2, ip_address = coalesce(?3, ip_address) WHERE id = ?1");
        if (!update) return std::unexpected(update.error());
        return update->bind(1, id).bind(2, now).bind(3, ipAddress).run();
    });
}

std::expected<void, db::DbError> SqliteSessionRepository::revoke(std::int64_t id, std::string_view now) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        // An unknown or already revoked session changes no row and still succeeds; revokeOwn is
        // the variant that reports the difference.
        auto update =
            connection.prepare("UPDATE sessions SET revoked_at = ?2 WHERE id = ?1 AND revoked_at IS NULL");
        if (!update) return std::unexpected(update.error());
        return update->bind(1, id).bind(2, now).run();
    });
}

std::expected<bool, db::DbError> SqliteSessionRepository::revokeOwn(std::int64_t userId, std::int64_t id,
                                                                    std::string_view now) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<bool, db::DbError> {
        // Ownership is part of the condition, so no separate read is needed whose answer could be
        // outdated by the time of the update. The parameter numbers follow the bind calls below,
        // not their order in the SQL.
        auto update = connection.prepare(
            "UPDATE sessions SET revoked_at = ?3 WHERE id = ?2 AND user_id = ?1 AND revoked_at IS NULL");
        if (!update) return std::unexpected(update.error());
        update->bind(1, userId).bind(2, id).bind(3, now);
        auto changed = runCounting(connection, *update);
        if (!changed) return std::unexpected(changed.error());
        // False covers an unknown id, another user's session and one already revoked alike.
        return *changed > 0;
    });
}

std::expected<std::int64_t, db::DbError> SqliteSessionRepository::revokeAllExcept(
    std::int64_t userId, std::optional<std::int64_t> keep, std::string_view now) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::int64_t, db::DbError> {
            // The `?2 IS NULL` test is needed because `id <> NULL` is never true in SQL: without
            // it an empty `keep` would revoke nothing. For live sessions 4, 5 and 6, keeping 5
            // revokes two, and an empty `keep` revokes all three.
            auto update = connection.prepare(
                "UPDATE sessions SET revoked_at = ?3"
                " WHERE user_id = ?1 AND revoked_at IS NULL AND (?2 IS NULL OR id <> ?2)");
            if (!update) return std::unexpected(update.error());
            update->bind(1, userId).bind(2, keep).bind(3, now);
            return runCounting(connection, *update);
        });
}

}  // namespace parlune::service::auth
