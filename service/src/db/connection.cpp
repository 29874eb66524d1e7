/*
 * Wraps a SQLite handle in a movable owner and turns its result codes into DbError values. open()
 * finishes the settings before it hands the connection out, prepare() and execute() run SQL on it,
 * and a Transaction borrows it until commit() succeeds or the destructor rolls back.
 */
#include "db/connection.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace parlune::service::db {
namespace {

constexpr int kBusyTimeoutMs = 5000;

DbError lastError(sqlite3* db) {
    return DbError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

}  // namespace

std::expected<Connection, DbError> Connection::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not use one
    // connection at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection connection(raw);  // owns the handle even when opening failed
    if (rc != SQLITE_OK) {
        return std::unexpected(
            DbError{rc, file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory")});
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    auto wal = connection.prepare("PRAGMA journal_mode=WAL");
    if (!wal) return std::unexpected(wal.error());
    auto row = wal->step();
    if (!row) return std::unexpected(row.error());
    // SQLite answers with the mode now in force instead of failing, such as "memory" for an
    // in-memory database, so the text has to be checked.
    if (!*row || wal->columnText(0) != "wal") {
        return std::unexpected(DbError{0, file.string() + ": the WAL journal could not be enabled"});
    }
    // foreign_keys belongs to the connection, not to the file, so it is set on each open.
    if (auto ok = connection.execute("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;"); !ok) {
        return std::unexpected(ok.error());
    }
    return connection;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Closing a null handle does nothing, so a moved-from connection can be assigned to or
        // destroyed.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

std::expected<Statement, DbError> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), 0, &stmt, &tail);
    Statement statement(db_, stmt);
    if (rc != SQLITE_OK) return std::unexpected(lastError(db_));
    // Text with only blanks or comments prepares without an error but gives no statement.
    if (stmt == nullptr) return std::unexpected(DbError{0, "empty SQL statement"});
    // One statement per prepare: trailing SQL would be silently ignored otherwise.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        return std::unexpected(DbError{0, "prepare() takes exactly one SQL statement"});
    }
    return statement;
}

std::expected<void, DbError> Connection::execute(std::string_view sql) {
    // sqlite3_exec needs terminated text, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        DbError error{sqlite3_extended_errcode(db_), message ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return std::unexpected(std::move(error));
    }
    return {};
}

std::int64_t Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(db_);
}

std::expected<Transaction, DbError> Transaction::begin(Connection& connection) {
    // IMMEDIATE takes the write lock now, waiting up to kBusyTimeoutMs, so a read followed by a
    // write cannot fail halfway for want of it.
    if (auto ok = connection.execute("BEGIN IMMEDIATE"); !ok) return std::unexpected(ok.error());
    return Transaction(connection);
}

Transaction::~Transaction() {
    if (connection_ != nullptr) (void)connection_->execute("ROLLBACK");
}

std::expected<void, DbError> Transaction::commit() {
    if (connection_ == nullptr) return std::unexpected(DbError{0, "transaction already finished"});
    auto ok = connection_->execute("COMMIT");
    // A failed COMMIT keeps the pointer, so the destructor still rolls back.
    if (ok) connection_ = nullptr;
    return ok;
}

}  // namespace parlune::service::db
