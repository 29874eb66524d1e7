#pragma once

// Storage of servers and their memberships. Handlers use the interface; SQL lives in the SQLite
// implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::servers {

struct ServerRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t ownerId = 0;
    std::optional<std::string> iconUrl;
    std::optional<std::string> backgroundUrl;
    std::optional<std::string> vanityCode;
    std::string createdAt;
    std::int64_t memberCount = 0;
};

// A server as one member sees it.
struct MemberView {
    ServerRow server;
    std::vector<std::string> roleGrants;  // every permission of the member's roles, @everyone included
};

struct MutualServer {
    std::int64_t serverId = 0;
    std::string name;
    std::optional<std::string> iconUrl;
    std::int64_t memberCount = 0;
};

// Who loses a server when it goes away or a member leaves, for closing their hub groups.
struct DepartedAudience {
    std::vector<std::int64_t> userIds;
    std::vector<std::int64_t> channelIds;  // every channel of the server
};

class ServerRepository {
  public:
    virtual ~ServerRepository() = default;

    // A new server owned by `ownerId`, with its built-in role, its default channels and the owner as
    // first member.
    virtual std::expected<ServerRow, db::DbError> create(std::int64_t ownerId, const std::string& name) = 0;
    // The servers `userId` belongs to, oldest membership first.
    virtual std::expected<std::vector<MemberView>, db::DbError> listForMember(std::int64_t userId) = 0;
    // The server when `userId` is a member of it.
    virtual std::expected<std::optional<MemberView>, db::DbError> findForMember(std::int64_t serverId,
                                                                                std::int64_t userId) = 0;
    // Adds `userId` to the server; nothing happens when they already belong to it.
    virtual std::expected<void, db::DbError> addMember(std::int64_t serverId, std::int64_t userId) = 0;
    // Deletes the server with everything that belongs to it, all or nothing. Nothing when there was no
    // such server; otherwise its former members and channels.
    virtual std::expected<std::optional<DepartedAudience>, db::DbError> remove(std::int64_t serverId) = 0;
    // Takes the user out of the server with their roles and read positions there, all or nothing.
    // Nothing when they were not a member; otherwise the user and the server's channels.
    virtual std::expected<std::optional<DepartedAudience>, db::DbError> removeMember(std::int64_t serverId,
                                                                                     std::int64_t userId) = 0;
    virtual std::expected<void, db::DbError> rename(std::int64_t serverId, const std::string& name) = 0;
    virtual std::expected<bool, db::DbError> isMember(std::int64_t serverId, std::int64_t userId) = 0;
    virtual std::expected<std::vector<std::int64_t>, db::DbError> serverIdsOf(std::int64_t userId) = 0;
    virtual std::expected<std::vector<MutualServer>, db::DbError> mutualServers(std::int64_t userId,
                                                                                std::int64_t otherUserId) = 0;
};

std::unique_ptr<ServerRepository> makeSqliteServerRepository(db::Database& database);

}  // namespace parlune::service::servers
