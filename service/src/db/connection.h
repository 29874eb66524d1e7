#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "db/db_error.h"
#include "db/statement.h"

struct sqlite3;

namespace parlune::service::db {

// One SQLite connection with the service's settings: WAL journal, foreign keys enforced, a busy timeout
// so writers wait for each other instead of failing.
class Connection {
  public:
    static std::expected<Connection, DbError> open(const std::filesystem::path& file);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    std::expected<Statement, DbError> prepare(std::string_view sql);
    // For fixed SQL without values (schema, pragmas); may hold several statements.
    std::expected<void, DbError> execute(std::string_view sql);

    [[nodiscard]] std::int64_t lastInsertRowId() const;
    [[nodiscard]] std::int64_t changes() const;

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// RAII transaction: rolled back on destruction unless commit() succeeded. IMMEDIATE takes the write lock
// at the start, so two writers never deadlock upgrading from a read.
class Transaction {
  public:
    static std::expected<Transaction, DbError> begin(Connection& connection);

    Transaction(Transaction&& other) noexcept : connection_(other.connection_) {
        other.connection_ = nullptr;
    }
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    std::expected<void, DbError> commit();

  private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    Connection* connection_;
};

}  // namespace parlune::service::db
