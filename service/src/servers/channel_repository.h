#pragma once

// Storage of a server's structure: categories and channels.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::servers {

struct CategoryRow {
    std::int64_t id = 0;
    std::int64_t serverId = 0;
    std::string name;
    std::int64_t position = 0;
};

struct ChannelRow {
    std::int64_t id = 0;
    std::int64_t serverId = 0;
    std::optional<std::int64_t> categoryId;
    std::string name;
    std::string type;  // "text" or "voice"
    std::optional<std::string> topic;
    std::int64_t position = 0;
    std::int64_t slowmodeSeconds = 0;
};

struct NewChannel {
    std::int64_t serverId = 0;
    std::optional<std::int64_t> categoryId;
    std::string name;
    std::string type;
    std::optional<std::string> topic;
    std::int64_t position = 0;
};

class ChannelRepository {
  public:
    virtual ~ChannelRepository() = default;

    // Ordered by position, then id.
    virtual std::expected<std::vector<CategoryRow>, db::DbError> categories(std::int64_t serverId) = 0;
    virtual std::expected<std::vector<ChannelRow>, db::DbError> channels(std::int64_t serverId) = 0;
    virtual std::expected<std::optional<ChannelRow>, db::DbError> findChannel(std::int64_t channelId) = 0;
    virtual std::expected<CategoryRow, db::DbError> createCategory(std::int64_t serverId,
                                                                   const std::string& name,
                                                                   std::int64_t position) = 0;
    virtual std::expected<ChannelRow, db::DbError> createChannel(const NewChannel& channel) = 0;
};

std::unique_ptr<ChannelRepository> makeSqliteChannelRepository(db::Database& database);

// The structure every new server starts with: a text category holding "general" and a voice category
// holding "General". Runs inside the caller's transaction, so a server never exists without it.
std::expected<void, db::DbError> insertDefaultStructure(db::Connection& connection, std::int64_t serverId);

}  // namespace parlune::service::servers
