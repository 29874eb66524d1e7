#pragma once

// Storage of the permission override rules of channels and categories.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"
#include "servers/permissions.h"

namespace parlune::service::servers {

enum class OverrideSurface { channel, category };

struct StoredOverrideRule {
    std::int64_t id = 0;
    OverrideRule rule;
};

// Every rule of a server, by the channel or category that carries it.
struct ServerOverrides {
    std::map<std::int64_t, std::vector<OverrideRule>> byChannel;
    std::map<std::int64_t, std::vector<OverrideRule>> byCategory;
};

class OverrideRepository {
  public:
    virtual ~OverrideRepository() = default;

    // The rules of one channel or category, in the order they were written.
    virtual std::expected<std::vector<StoredOverrideRule>, db::DbError> rules(OverrideSurface surface,
                                                                              std::int64_t surfaceId) = 0;
    // Replaces the whole list, all or nothing. The rules are checked beforehand (one per target, a
    // name in at most one of their lists).
    virtual std::expected<void, db::DbError> replace(std::int64_t serverId, OverrideSurface surface,
                                                     std::int64_t surfaceId,
                                                     const std::vector<OverrideRule>& rules) = 0;
    virtual std::expected<ServerOverrides, db::DbError> serverRules(std::int64_t serverId) = 0;
};

std::unique_ptr<OverrideRepository> makeSqliteOverrideRepository(db::Database& database);

}  // namespace parlune::service::servers
