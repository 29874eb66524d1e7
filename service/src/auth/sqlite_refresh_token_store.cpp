/*
 * Maps refresh token records onto two tables: refresh_tokens holds a row for each token hash, and
 * sessions decides whether the token's family is revoked. A record's familyId is the session id as
 * text, so ids are converted on the way in and out. Revocation is never written to the token rows:
 * findByHash derives it through a join, and revokeFamily hands the work to the session repository.
 */
#include "auth/sqlite_refresh_token_store.h"

#include "http/json_util.h"

namespace parlune::service::auth {
namespace {

// Only the message survives the conversion, so callers of the store cannot branch on the kind of
// database error.
StoreError storeError(const db::DbError& error) {
    return StoreError{error.message};
}

}  // namespace

std::expected<std::optional<RefreshTokenRecord>, StoreError> SqliteRefreshTokenStore::findByHash(
    std::string_view tokenHash) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<RefreshTokenRecord>, StoreError> {
            // The inner join makes a token without a session row look unknown. Used and expired
            // tokens are still returned, with the state the caller needs to judge them. The last
            // column is computed as 0 or 1 from the session's revoked_at.
            auto query = connection.prepare(
                "SELECT t.token_hash, t.session_id, t.user_id, t.issued_at, t.expires_at, t.used,"
                " s.revoked_at IS NOT NULL"
                " FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?1");
            if (!query) return std::unexpected(storeError(query.error()));
            query->bind(1, tokenHash);
            auto row = query->step();
            if (!row) return std::unexpected(storeError(row.error()));
            if (!*row) return std::optional<RefreshTokenRecord>{};
            const auto issuedAt = http::parseIsoTime(query->columnText(3));
            const auto expiresAt = http::parseIsoTime(query->columnText(4));
            // An unreadable time is an error, not a missing token, so damaged data is not mistaken
            // for an unknown hash.
            if (!issuedAt || !expiresAt)
                return std::unexpected(StoreError{"a refresh token has an unreadable time"});
            // Values are matched by position only: the order of the SELECT list, the indexes here
            // and the fields of the record must change together.
            return RefreshTokenRecord{query->columnText(0),
                                      http::idToString(query->columnInt64(1)),
                                      http::idToString(query->columnInt64(2)),
                                      *issuedAt,
                                      *expiresAt,
                                      query->columnBool(5),
                                      query->columnBool(6)};
        });
}

std::expected<bool, StoreError> SqliteRefreshTokenStore::markUsed(std::string_view tokenHash) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<bool, StoreError> {
        // The condition makes this the compare-and-set: of two rotations racing on one token, only one
        // changes the row.
        auto update =
            connection.prepare("UPDATE refresh_tokens SET used = 1 WHERE token_hash = ?1 AND used = 0");
        if (!update) return std::unexpected(storeError(update.error()));
        if (auto ok = update->bind(1, tokenHash).run(); !ok) return std::unexpected(storeError(ok.error()));
        // changes() reports on the latest change made through this connection, so it is read
        // inside the same callback, straight after the update. The first caller turns 0 into 1 and
        // gets true; a second finds no row with used = 0 and gets false, as does an unknown hash.
        return connection.changes() == 1;
    });
}

std::expected<void, StoreError> SqliteRefreshTokenStore::insert(const RefreshTokenRecord& record) {
    const auto sessionId = http::idFromString(record.familyId);
    const auto userId = http::idFromString(record.userId);
    // Only the form of the ids is checked here, before a connection is taken.
    if (!sessionId || !userId)
        return std::unexpected(StoreError{"a refresh token names an unknown session or user"});
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, StoreError> {
        // The cleanup and the new token are committed together, so an error on the way skips the
        // commit for both.
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(storeError(transaction.error()));
        // Expired tokens of the family can no longer be presented, so reuse of them needs no record.
        auto prune =
            connection.prepare("DELETE FROM refresh_tokens WHERE session_id = ?1 AND expires_at <= ?2");
        if (!prune) return std::unexpected(storeError(prune.error()));
        // The cutoff comes from the store's clock, not from the record. It is formatted by the
        // same function as the stored expires_at, which keeps the text comparison in SQL
        // meaningful.
        if (auto ok = prune->bind(1, *sessionId).bind(2, http::formatIsoTime(clock_())).run(); !ok)
            return std::unexpected(storeError(ok.error()));
        auto add = connection.prepare(
            "INSERT INTO refresh_tokens (token_hash, session_id, user_id, issued_at, expires_at, used)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (!add) return std::unexpected(storeError(add.error()));
        add->bind(1, record.tokenHash)
            .bind(2, *sessionId)
            .bind(3, *userId)
            .bind(4, http::formatIsoTime(record.issuedAt))
            .bind(5, http::formatIsoTime(record.expiresAt))
            .bind(6, record.used);
        if (auto ok = add->run(); !ok) return std::unexpected(storeError(ok.error()));
        if (auto ok = transaction->commit(); !ok) return std::unexpected(storeError(ok.error()));
        return {};
    });
}

std::expected<void, StoreError> SqliteRefreshTokenStore::revokeFamily(std::string_view familyId) {
    const auto sessionId = http::idFromString(familyId);
    if (!sessionId) return {};  // no such session, so nothing to revoke
    // One change to the session row revokes every token of the family at once, however many there
    // are. Repeating the call is harmless, because the repository keeps the first revocation time.
    if (auto ok = sessions_.revoke(*sessionId, http::formatIsoTime(clock_())); !ok)
        return std::unexpected(storeError(ok.error()));
    return {};
}

}  // namespace parlune::service::auth
