/*
 * Wraps one prepared SQLite statement from binding through stepping to reading columns. Bind calls
 * return no error themselves; noteBind() stores it in bindError_, and step() returns it before
 * touching SQLite. run() drives step() to the end, and reset() readies the statement for another
 * round. Column getters read the current row, so they belong after a step() that returned true.
 */
#include "db/statement.h"

#include <sqlite3.h>

#include <utility>

namespace parlune::service::db {

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      bindError_(std::move(other.bindError_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        bindError_ = std::move(other.bindError_);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::noteBind(int rc) {
    // The first failure wins, because later binds in the chain would otherwise overwrite the
    // message that explains it.
    if (rc != SQLITE_OK && !bindError_) bindError_ = DbError{rc, sqlite3_errmsg(db_)};
}

Statement& Statement::bind(int index, std::int64_t value) {
    noteBind(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    noteBind(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go
    // away before step().
    noteBind(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, std::span<const std::uint8_t> blob) {
    noteBind(sqlite3_bind_blob64(stmt_, index, blob.data(), blob.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
    noteBind(sqlite3_bind_null(stmt_, index));
    return *this;
}

std::expected<bool, DbError> Statement::step() {
    if (bindError_) return std::unexpected(*bindError_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code is needed by isUniqueViolation(), which can't tell a duplicate from other
    // constraint failures by the primary code.
    return std::unexpected(DbError{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)});
}

std::expected<void, DbError> Statement::run() {
    while (true) {
        auto row = step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return {};
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps old bindings; clearing them makes a parameter that is not bound again
    // NULL instead of its previous value.
    sqlite3_clear_bindings(stmt_);
    bindError_.reset();
}

bool Statement::columnIsNull(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::int64_t Statement::columnInt64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

double Statement::columnDouble(int index) const {
    return sqlite3_column_double(stmt_, index);
}

std::string Statement::columnText(int index) const {
    const auto* text = sqlite3_column_text(stmt_, index);
    // Ask for the size after the text: sqlite3_column_text may convert the value to UTF-8, which
    // changes its byte count. Using the size also keeps embedded NUL characters.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
    // SQL NULL reads as an empty string here; columnOptionalText() keeps the two apart.
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            size};  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

std::optional<std::string> Statement::columnOptionalText(int index) const {
    if (columnIsNull(index)) return std::nullopt;
    return columnText(index);
}

std::optional<std::int64_t> Statement::columnOptionalInt64(int index) const {
    if (columnIsNull(index)) return std::nullopt;
    return columnInt64(index);
}

std::vector<std::uint8_t> Statement::columnBlob(int index) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
    // SQLite returns null for a zero-length blob as well as for NULL, so both give an empty
    // vector.
    if (data == nullptr) return {};
    return {data, data + size};
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

}  // namespace parlune::service::db
