#pragma once

#include "auth/refresh_family.h"
#include "auth/session_repository.h"
#include "db/database.h"

namespace parlune::service::auth {

// Refresh tokens in SQLite. A family is a session: a token counts as revoked once its session is, and
// revoking a family revokes the session (which also ends its access tokens).
class SqliteRefreshTokenStore final : public RefreshTokenStore {
  public:
    SqliteRefreshTokenStore(db::Database& database, SessionRepository& sessions, WallClock clock)
        : database_(database), sessions_(sessions), clock_(std::move(clock)) {}

    std::expected<std::optional<RefreshTokenRecord>, StoreError> findByHash(
        std::string_view tokenHash) override;
    std::expected<bool, StoreError> markUsed(std::string_view tokenHash) override;
    std::expected<void, StoreError> insert(const RefreshTokenRecord& record) override;
    std::expected<void, StoreError> revokeFamily(std::string_view familyId) override;

  private:
    db::Database& database_;
    SessionRepository& sessions_;
    WallClock clock_;
};

}  // namespace parlune::service::auth
