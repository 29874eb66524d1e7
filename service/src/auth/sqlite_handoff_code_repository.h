/*
 * Declares the SQLite store of single-use handoff codes, which keeps no state of its own besides
 * the database reference.
 */
#pragma once

#include "auth/handoff_code_repository.h"
#include "db/database.h"

namespace parlune::service::auth {

class SqliteHandoffCodeRepository final : public HandoffCodeRepository {
  public:
    explicit SqliteHandoffCodeRepository(db::Database& database) : database_(database) {}

    std::expected<void, db::DbError> create(std::string_view codeHash, std::int64_t userId,
                                            std::string_view now, std::string_view expiresAt) override;
    // Yields the user id on the first valid use, otherwise an empty optional.
    std::expected<std::optional<std::int64_t>, db::DbError> consume(std::string_view codeHash,
                                                                    std::string_view now) override;

  private:
    // Not owned: the database must outlive this object.
    db::Database& database_;
};

}  // namespace parlune::service::auth
