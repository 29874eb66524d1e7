/*
 * Keeps handoff codes by hash and lets each be redeemed once. create adds a code, and consume
 * marks it used and yields its user in one statement. Times arrive as text and are compared in
 * SQL, so callers must pass them in one format that sorts chronologically.
 */
#include "auth/sqlite_handoff_code_repository.h"

namespace parlune::service::auth {

std::expected<void, db::DbError> SqliteHandoffCodeRepository::create(std::string_view codeHash,
                                                                     std::int64_t userId,
                                                                     std::string_view now,
                                                                     std::string_view expiresAt) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        // The cleanup and the insert share one transaction, and every error return leaves before
        // the commit.
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // Codes live for minutes; whatever has expired is of no further use.
        auto prune = connection.prepare("DELETE FROM handoff_codes WHERE expires_at <= ?1");
        if (!prune) return std::unexpected(prune.error());
        if (auto ok = prune->bind(1, now).run(); !ok) return std::unexpected(ok.error());
        auto insert = connection.prepare(
            "INSERT INTO handoff_codes (code_hash, user_id, created_at, expires_at) VALUES (?1, ?2, ?3, ?4)");
        if (!insert) return std::unexpected(insert.error());
        if (auto ok = insert->bind(1, codeHash).bind(2, userId).bind(3, now).bind(4, expiresAt).run(); !ok)
            return std::unexpected(ok.error());
        return transaction->commit();
    });
}

std::expected<std::optional<std::int64_t>, db::DbError> SqliteHandoffCodeRepository::consume(
    std::string_view codeHash, std::string_view now) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<std::int64_t>, db::DbError> {
            // Test and mark are a single UPDATE, so of two simultaneous redemptions only one finds
            // used_at still null. A code expiring exactly at `now` is refused, matching the `<=`
            // of the cleanup in create.
            auto update = connection.prepare(
                "UPDATE handoff_codes SET used_at = ?2"
                " WHERE code_hash = ?1 AND used_at IS NULL AND expires_at > ?2 RETURNING user_id");
            if (!update) return std::unexpected(update.error());
            update->bind(1, codeHash).bind(2, now);
            auto row = update->step();
            if (!row) return std::unexpected(row.error());
            // No row means unknown, already used or expired; the caller is not told which.
            if (!*row) return std::optional<std::int64_t>{};
            // The column is read while the statement still stands on its row, before run() carries
            // it to the end.
            const std::int64_t userId = update->columnInt64(0);
            if (auto done = update->run(); !done) return std::unexpected(done.error());
            return userId;
        });
}

}  // namespace parlune::service::auth
