#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"

namespace parlune::service::auth {

// One sign-in on one device. Its refresh tokens form one rotation family named by the session id, and
// its access tokens carry the id, so revoking the session ends both.
struct SessionRecord {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::optional<std::string> deviceLabel;
    std::optional<std::string> userAgent;
    std::optional<std::string> ipAddress;
    std::string createdAt;
    std::string lastSeenAt;
    std::optional<std::string> revokedAt;

    [[nodiscard]] bool isRevoked() const { return revokedAt.has_value(); }
};

struct NewSession {
    std::int64_t userId = 0;
    std::optional<std::string> deviceLabel;
    std::optional<std::string> userAgent;
    std::optional<std::string> ipAddress;
};

class SessionRepository {
  public:
    virtual ~SessionRepository() = default;

    virtual std::expected<SessionRecord, db::DbError> create(const NewSession& session,
                                                             std::string_view now) = 0;
    virtual std::expected<std::optional<SessionRecord>, db::DbError> find(std::int64_t id) = 0;
    // The user's sessions that are not revoked, most recently seen first.
    virtual std::expected<std::vector<SessionRecord>, db::DbError> listActive(std::int64_t userId) = 0;
    // Records a use of the session (a refresh) from `ipAddress`.
    virtual std::expected<void, db::DbError> touch(std::int64_t id, std::string_view now,
                                                   const std::optional<std::string>& ipAddress) = 0;
    // Revokes the session whoever owns it (reuse of a refresh token). Revoking twice keeps the first time.
    virtual std::expected<void, db::DbError> revoke(std::int64_t id, std::string_view now) = 0;
    // Revokes the session only when it is a live session of `userId`; answers whether it was.
    virtual std::expected<bool, db::DbError> revokeOwn(std::int64_t userId, std::int64_t id,
                                                       std::string_view now) = 0;
    // Revokes every live session of the user except `keep`; answers how many.
    virtual std::expected<std::int64_t, db::DbError> revokeAllExcept(std::int64_t userId,
                                                                     std::optional<std::int64_t> keep,
                                                                     std::string_view now) = 0;
};

}  // namespace parlune::service::auth
