#include "db/migrations.h"

#include <string>

namespace parlune::service::db {
namespace {

constexpr Migration kMigrations[] = {
    {1, "schema_migrations",
     "CREATE TABLE schema_migrations ("
     " number INTEGER PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))"
     ") STRICT;"},
};

std::expected<int, DbError> currentVersion(Connection& connection) {
    auto exists = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!exists) return std::unexpected(exists.error());
    exists->bind(1, "schema_migrations");
    auto found = exists->step();
    if (!found) return std::unexpected(found.error());
    if (!*found) return 0;
    auto latest = connection.prepare("SELECT coalesce(max(number), 0) FROM schema_migrations");
    if (!latest) return std::unexpected(latest.error());
    auto row = latest->step();
    if (!row) return std::unexpected(row.error());
    return static_cast<int>(latest->columnInt64(0));
}

std::expected<void, DbError> applyOne(Connection& connection, const Migration& migration) {
    auto transaction = Transaction::begin(connection);
    if (!transaction) return std::unexpected(transaction.error());
    if (auto ok = connection.execute(migration.sql); !ok) return std::unexpected(ok.error());
    auto record = connection.prepare("INSERT INTO schema_migrations (number, name) VALUES (?1, ?2)");
    if (!record) return std::unexpected(record.error());
    if (auto ok = record->bind(1, migration.number).bind(2, migration.name).run(); !ok) {
        return std::unexpected(ok.error());
    }
    return transaction->commit();
}

}  // namespace

std::span<const Migration> schemaMigrations() {
    return kMigrations;
}

std::expected<int, DbError> applyMigrations(Database& database, std::span<const Migration> migrations) {
    int previous = 0;
    for (const auto& migration : migrations) {
        if (migration.number <= previous) {
            return std::unexpected(DbError{0, "migration " + std::to_string(migration.number) + " (" +
                                                  std::string(migration.name) + ") is out of order"});
        }
        previous = migration.number;
    }
    return database.withConnection([&](Connection& connection) -> std::expected<int, DbError> {
        auto version = currentVersion(connection);
        if (!version) return std::unexpected(version.error());
        if (*version > previous) {
            return std::unexpected(DbError{0, "the database is at migration " + std::to_string(*version) +
                                                  ", newer than this build knows (" +
                                                  std::to_string(previous) + ")"});
        }
        int applied = 0;
        for (const auto& migration : migrations) {
            if (migration.number <= *version) continue;
            if (auto ok = applyOne(connection, migration); !ok) {
                return std::unexpected(DbError{
                    ok.error().code, "migration " + std::to_string(migration.number) + " (" +
                                         std::string(migration.name) + ") failed: " + ok.error().message});
            }
            ++applied;
        }
        return applied;
    });
}

}  // namespace parlune::service::db
