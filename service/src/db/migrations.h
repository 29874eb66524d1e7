#pragma once

#include <expected>
#include <span>
#include <string_view>

#include "db/database.h"

namespace parlune::service::db {

struct Migration {
    int number;
    std::string_view name;
    std::string_view sql;
};

// The service's schema history, oldest first. Append only: an applied migration is never edited.
std::span<const Migration> schemaMigrations();

// Applies, in order and each in its own transaction, the migrations not yet recorded in
// schema_migrations. Migration 1 must create schema_migrations. Returns how many were applied; stops at
// the first failure, leaving the database at the last good migration.
std::expected<int, DbError> applyMigrations(Database& database, std::span<const Migration> migrations);

}  // namespace parlune::service::db
