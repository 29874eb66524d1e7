#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/db_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace parlune::service::db {

// A prepared statement. Values only ever reach SQL through bind(); SQL text is never built from them.
// bind() is chainable: a failed bind is remembered and reported by the next step().
class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Indexes start at 1, as in SQL's ?1, ?2...
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, std::span<const std::uint8_t> blob);
    Statement& bind(int index, std::nullptr_t);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // true: a row is available through the column getters; false: the statement is done.
    std::expected<bool, DbError> step();
    // Steps to the end, for statements that return no rows.
    std::expected<void, DbError> run();
    // Makes the statement reusable with new bindings.
    void reset();

    // Steps through every row and answers readRow(*this) of each, in order.
    template <typename ReadRow>
    auto collect(ReadRow readRow)
        -> std::expected<std::vector<std::invoke_result_t<ReadRow, const Statement&>>, DbError> {
        std::vector<std::invoke_result_t<ReadRow, const Statement&>> rows;
        while (true) {
            auto row = step();
            if (!row) return std::unexpected(row.error());
            if (!*row) return rows;
            rows.push_back(readRow(std::as_const(*this)));
        }
    }

    [[nodiscard]] bool columnIsNull(int index) const;
    [[nodiscard]] std::int64_t columnInt64(int index) const;
    [[nodiscard]] double columnDouble(int index) const;
    [[nodiscard]] bool columnBool(int index) const { return columnInt64(index) != 0; }
    [[nodiscard]] std::string columnText(int index) const;
    [[nodiscard]] std::optional<std::string> columnOptionalText(int index) const;
    [[nodiscard]] std::optional<std::int64_t> columnOptionalInt64(int index) const;
    [[nodiscard]] std::vector<std::uint8_t> columnBlob(int index) const;
    [[nodiscard]] int columnCount() const;

  private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    void noteBind(int rc);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::optional<DbError> bindError_;
};

}  // namespace parlune::service::db
