#pragma once

// Storage writes of a server's roles and of who holds them. Reading roles stays with MemberRepository.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"
#include "servers/member_repository.h"

namespace parlune::service::servers {

// The fields a role edit may change; absent ones stay as they are.
struct RoleChanges {
    std::optional<std::string> name;
    std::optional<std::optional<std::string>> colorHex;  // an empty inner value clears the colour
    std::optional<std::vector<std::string>> permissions;
    std::optional<bool> displaySeparately;
    std::optional<bool> mentionable;
};

class RoleRepository {
  public:
    virtual ~RoleRepository() = default;

    // A role without permissions at the bottom of the order, just above the built-in one (the others
    // move up one place).
    virtual std::expected<RoleRow, db::DbError> create(std::int64_t serverId, const std::string& name) = 0;
    virtual std::expected<void, db::DbError> update(std::int64_t roleId, const RoleChanges& changes) = 0;
    virtual std::expected<void, db::DbError> remove(std::int64_t roleId) = 0;
    // `roleIds`: every role but the built-in one, most senior first; they get positions N down to 1.
    virtual std::expected<void, db::DbError> reorder(std::int64_t serverId,
                                                     const std::vector<std::int64_t>& roleIds) = 0;
    // Replaces the roles assigned to the member, all or nothing.
    virtual std::expected<void, db::DbError> setMemberRoles(std::int64_t serverId, std::int64_t userId,
                                                            const std::vector<std::int64_t>& roleIds) = 0;
    // The roles assigned to the member (the built-in one is implied and not listed).
    virtual std::expected<std::vector<std::int64_t>, db::DbError> heldRoleIds(std::int64_t serverId,
                                                                              std::int64_t userId) = 0;
};

std::unique_ptr<RoleRepository> makeSqliteRoleRepository(db::Database& database);

}  // namespace parlune::service::servers
