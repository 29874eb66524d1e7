#pragma once

// Storage of invite codes and joining by them. Handlers use the interface; SQL lives in the SQLite
// implementation only.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::invites {

struct InviteRow {
    std::int64_t id = 0;
    std::string code;
    std::int64_t serverId = 0;
    std::optional<std::string> expiresAt;  // none: permanent
    std::optional<std::int64_t> maxUses;   // none: no limit
    std::int64_t useCount = 0;
    std::string creatorDisplayName;
    std::string createdAt;
};

struct NewInvite {
    std::int64_t serverId = 0;
    std::int64_t creatorId = 0;
    std::optional<std::chrono::system_clock::time_point> expiresAt;
    std::optional<std::int64_t> maxUses;
    std::chrono::system_clock::time_point createdAt;
};

// What anyone signed in may read of an invite before joining.
struct InvitePreview {
    InviteRow invite;
    std::string serverName;
    std::optional<std::string> serverIconUrl;
    std::int64_t memberCount = 0;
};

enum class JoinRefusal { notFound, alreadyMember, banned, expired, usedUp };
// The id of the server joined, or why not.
using JoinResult = std::expected<std::int64_t, JoinRefusal>;

class InviteRepository {
  public:
    virtual ~InviteRepository() = default;

    // The stored invite; nullopt when `code` is taken already.
    virtual std::expected<std::optional<InviteRow>, db::DbError> create(const NewInvite& invite,
                                                                        const std::string& code) = 0;
    // Every invite of the server, newest first, expired and used-up ones included.
    virtual std::expected<std::vector<InviteRow>, db::DbError> listForServer(std::int64_t serverId) = 0;
    // False when the server has no such invite.
    virtual std::expected<bool, db::DbError> remove(std::int64_t serverId, std::int64_t inviteId) = 0;
    virtual std::expected<std::optional<InvitePreview>, db::DbError> findPreview(const std::string& code) = 0;

    // Makes `userId` a member through the invite and counts the use, both or neither. Runs under the
    // write lock, so concurrent joins never exceed the limit.
    virtual std::expected<JoinResult, db::DbError> join(const std::string& code, std::int64_t userId,
                                                        std::chrono::system_clock::time_point now) = 0;
};

std::unique_ptr<InviteRepository> makeSqliteInviteRepository(db::Database& database);

}  // namespace parlune::service::invites
