/*
 * Session storage behind the SessionRepository interface, working on a database that the caller
 * supplies. The time is passed in as `now` by the methods that need it. Failures of the database
 * come back as DbError in the outer std::expected, separate from an ordinary result.
 */
#pragma once

#include "auth/session_repository.h"
#include "db/database.h"

namespace parlune::service::auth {

class SqliteSessionRepository final : public SessionRepository {
  public:
    explicit SqliteSessionRepository(db::Database& database) : database_(database) {}

    std::expected<SessionRecord, db::DbError> create(const NewSession& session,
                                                     std::string_view now) override;
    // The two layers differ: the outer error is a failed query, the inner empty optional a lookup
    // that gave no session.
    std::expected<std::optional<SessionRecord>, db::DbError> find(std::int64_t id) override;
    std::expected<std::vector<SessionRecord>, db::DbError> listActive(std::int64_t userId) override;
    std::expected<void, db::DbError> touch(std::int64_t id, std::string_view now,
                                           const std::optional<std::string>& ipAddress) override;
    std::expected<void, db::DbError> revoke(std::int64_t id, std::string_view now) override;
    std::expected<bool, db::DbError> revokeOwn(std::int64_t userId, std::int64_t id,
                                               std::string_view now) override;
    std::expected<std::int64_t, db::DbError> revokeAllExcept(std::int64_t userId,
                                                             std::optional<std::int64_t> keep,
                                                             std::string_view now) override;

  private:
    // Borrowed, so the database must outlive this repository.
    db::Database& database_;
};

}  // namespace parlune::service::auth
