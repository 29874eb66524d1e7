#pragma once

// Storage reads of who is in a server and what they hold there: members, roles and bot commands.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"

namespace parlune::service::servers {

struct MemberRow {
    std::int64_t userId = 0;
    std::string username;
    std::string displayName;
    std::optional<std::string> nickname;
    std::optional<std::string> avatarUrl;
    std::string presencePreference;
    std::vector<std::int64_t> roleIds;  // assigned roles; the built-in one is implied
    bool isOwner = false;
    bool isBot = false;
    std::string joinedAt;
    bool isMuted = false;
    bool isTextMuted = false;
    std::optional<std::string> timedOutUntil;
    bool mentionsEnabled = true;
};

// Where a directory page starts: after the member with this label and id in directory order (label
// compared case-insensitively, then user id).
struct DirectoryPosition {
    std::string label;
    std::int64_t userId = 0;
};

struct RoleRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> colorHex;
    std::int64_t position = 0;
    std::vector<std::string> permissions;
    bool displaySeparately = false;
    bool mentionable = false;
    bool isSystemDefault = false;
    std::int64_t memberCount = 0;
};

struct CommandOptionRow {
    std::string name;
    bool required = false;
};

struct CommandRow {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::string botDisplayName;
    std::optional<std::string> botAvatarUrl;
    std::vector<CommandOptionRow> options;
};

class MemberRepository {
  public:
    virtual ~MemberRepository() = default;

    // Every member, in directory order.
    virtual std::expected<std::vector<MemberRow>, db::DbError> members(std::int64_t serverId) = 0;
    // Up to `limit` members after `after` (from the start without it), in directory order.
    virtual std::expected<std::vector<MemberRow>, db::DbError> memberPage(
        std::int64_t serverId, const std::optional<DirectoryPosition>& after, std::int64_t limit) = 0;
    // Most senior first.
    virtual std::expected<std::vector<RoleRow>, db::DbError> roles(std::int64_t serverId) = 0;
    // Commands of the bots that are members of the server, by name.
    virtual std::expected<std::vector<CommandRow>, db::DbError> commands(std::int64_t serverId) = 0;
};

// The name a member is listed under: the nickname, else the display name.
std::string directoryLabel(const MemberRow& member);

std::unique_ptr<MemberRepository> makeSqliteMemberRepository(db::Database& database);

}  // namespace parlune::service::servers
