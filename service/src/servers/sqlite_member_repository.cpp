/*
 * Reads a server's members, roles and bot commands from SQLite. Each read has the same shape: one
 * query fetches the main rows in their final order, a second fetches the dependent rows for the
 * whole server, and a map keyed by id joins them in memory. This keeps the number of queries fixed
 * however many rows there are. The member directory can also be read in pages, for which the SQL
 * label and directoryLabel must follow the same rule.
 */
#include <map>

#include "db/statement.h"
#include "servers/member_repository.h"

namespace parlune::service::servers {
namespace {

// Column order is a contract with readMember, which reads by index. Ownership is not stored per
// member but computed by comparing the server's owner with the user. The text ends inside the
// WHERE clause so that memberPageSql can add a further condition.
constexpr std::string_view kMemberSelect =
    "SELECT u.id, u.username, u.display_name, m.nickname, u.avatar_url, u.presence_preference,"
    " s.owner_id = u.id, u.is_bot, m.joined_at, m.is_muted, m.is_text_muted, m.timed_out_until,"
    " m.mentions_enabled"
    " FROM server_members m JOIN users u ON u.id = m.user_id JOIN servers s ON s.id = m.server_id"
    " WHERE m.server_id = ?1";

// The directory order: label without regard to ASCII case, then user id. Pages resume after a position
// in this order, so a member is never listed twice or skipped while others join or are renamed.
constexpr std::string_view kLabel = "coalesce(nullif(m.nickname, ''), u.display_name) COLLATE NOCASE";

// Builds the page query; ?2 and ?3 appear only when resuming, while ?4 keeps its number either way
// so the limit is bound the same. After the position ("bob", 7), the next rows are "Bob" with id
// 9, equal under NOCASE but with a higher id, and then "carol"; "bob" with id 7 itself is left
// out.
std::string memberPageSql(bool resumes) {
    const std::string label(kLabel);
    std::string sql(kMemberSelect);
    if (resumes) sql += " AND (" + label + " > ?2 OR (" + label + " = ?2 AND u.id > ?3))";
    return sql + " ORDER BY " + label + ", u.id LIMIT ?4";
}

// Leaves roleIds empty, because roles come from another table; memberPage fills them in
// afterwards.
MemberRow readMember(const db::Statement& row) {
    MemberRow member;
    member.userId = row.columnInt64(0);
    member.username = row.columnText(1);
    member.displayName = row.columnText(2);
    member.nickname = row.columnOptionalText(3);
    member.avatarUrl = row.columnOptionalText(4);
    member.presencePreference = row.columnText(5);
    member.isOwner = row.columnBool(6);
    member.isBot = row.columnBool(7);
    member.joinedAt = row.columnText(8);
    member.isMuted = row.columnBool(9);
    member.isTextMuted = row.columnBool(10);
    member.timedOutUntil = row.columnOptionalText(11);
    member.mentionsEnabled = row.columnBool(12);
    return member;
}

class SqliteMemberRepository final : public MemberRepository {
  public:
    explicit SqliteMemberRepository(db::Database& database) : database_(database) {}

    // Reads the whole directory as a single first page, so it shares the order and role lookup of
    // memberPage.
    std::expected<std::vector<MemberRow>, db::DbError> members(std::int64_t serverId) override {
        return memberPage(serverId, std::nullopt, -1);  // SQLite reads a negative limit as none
    }

    std::expected<std::vector<MemberRow>, db::DbError> memberPage(
        std::int64_t serverId, const std::optional<DirectoryPosition>& after, std::int64_t limit) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(memberPageSql(after.has_value()));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId).bind(4, limit);
        // The same optional decides whether the SQL contains the resume condition, so text and
        // bindings stay in step.
        if (after) rows->bind(2, after->label).bind(3, after->userId);
        auto members = rows->collect(readMember);
        if (!members) return std::unexpected(members.error());

        // Fetches assignments for the whole server, even when the page is short; those of members
        // outside the page are simply not used.
        auto assigned =
            lease->prepare("SELECT user_id, role_id FROM member_roles WHERE server_id = ?1 ORDER BY role_id");
        if (!assigned) return std::unexpected(assigned.error());
        assigned->bind(1, serverId);
        auto pairs = assigned->collect([](const db::Statement& row) {
            return std::pair{row.columnInt64(0), row.columnInt64(1)};
        });
        if (!pairs) return std::unexpected(pairs.error());
        std::map<std::int64_t, std::vector<std::int64_t>> roleIds;
        for (const auto& [userId, roleId] : *pairs) roleIds[userId].push_back(roleId);
        // Looking up a member without assignments creates an empty list, which is the right value
        // for them.
        for (auto& member : *members) member.roleIds = std::move(roleIds[member.userId]);
        return members;
    }

    std::expected<std::vector<RoleRow>, db::DbError> roles(std::int64_t serverId) override {
        auto lease = database_.lease();
        // The system default role counts every member of the server, other roles count their rows
        // in member_roles. In a server of 40 members where 3 hold a role, the default role reports
        // 40 and that role 3. Higher positions come first.
        auto rows = lease->prepare(
            "SELECT r.id, r.name, r.color_hex, r.position, r.display_separately, r.mentionable,"
            " r.is_system_default,"
            " CASE WHEN r.is_system_default = 1"
            "  THEN (SELECT count(*) FROM server_members m WHERE m.server_id = r.server_id)"
            "  ELSE (SELECT count(*) FROM member_roles mr WHERE mr.role_id = r.id) END"
            " FROM roles r WHERE r.server_id = ?1 ORDER BY r.position DESC, r.id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        auto roles = rows->collect([](const db::Statement& row) {
            RoleRow role;
            role.id = row.columnInt64(0);
            role.name = row.columnText(1);
            role.colorHex = row.columnOptionalText(2);
            role.position = row.columnInt64(3);
            role.displaySeparately = row.columnBool(4);
            role.mentionable = row.columnBool(5);
            role.isSystemDefault = row.columnBool(6);
            role.memberCount = row.columnInt64(7);
            return role;
        });
        if (!roles) return std::unexpected(roles.error());

        // role_permissions has no server column in use here, so the join through roles is what
        // limits the grants to this server.
        auto grants = lease->prepare(
            "SELECT p.role_id, p.permission FROM role_permissions p JOIN roles r ON r.id = p.role_id"
            " WHERE r.server_id = ?1");
        if (!grants) return std::unexpected(grants.error());
        grants->bind(1, serverId);
        auto pairs = grants->collect([](const db::Statement& row) {
            return std::pair{row.columnInt64(0), row.columnText(1)};
        });
        if (!pairs) return std::unexpected(pairs.error());
        std::map<std::int64_t, std::vector<std::string>> permissions;
        for (auto& [roleId, permission] : *pairs) permissions[roleId].push_back(std::move(permission));
        // A role with no grants gets an empty list, in the same way as members without roles.
        for (auto& role : *roles) role.permissions = std::move(permissions[role.id]);
        return roles;
    }

    std::expected<std::vector<CommandRow>, db::DbError> commands(std::int64_t serverId) override {
        auto lease = database_.lease();
        // The inner join on server_members hides the commands of a bot that is not a member of the
        // server, even though their rows still exist.
        auto rows = lease->prepare(
            "SELECT c.id, c.name, c.description, u.display_name, u.avatar_url FROM server_commands c"
            " JOIN users u ON u.id = c.bot_user_id"
            " JOIN server_members m ON m.server_id = c.server_id AND m.user_id = c.bot_user_id"
            " WHERE c.server_id = ?1 ORDER BY c.name, u.display_name, c.id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        auto commands = rows->collect([](const db::Statement& row) {
            return CommandRow{row.columnInt64(0), row.columnText(1),         row.columnText(2),
                              row.columnText(3),  row.columnOptionalText(4), {}};
        });
        if (!commands) return std::unexpected(commands.error());

        // Sorted by position within each command, so appending to the lists below keeps the
        // options in their stored order.
        auto options = lease->prepare(
            "SELECT o.command_id, o.name, o.required FROM server_command_options o"
            " JOIN server_commands c ON c.id = o.command_id WHERE c.server_id = ?1"
            " ORDER BY o.command_id, o.position");
        if (!options) return std::unexpected(options.error());
        options->bind(1, serverId);
        auto rowsOfOptions = options->collect([](const db::Statement& row) {
            return std::pair{row.columnInt64(0), CommandOptionRow{row.columnText(1), row.columnBool(2)}};
        });
        if (!rowsOfOptions) return std::unexpected(rowsOfOptions.error());
        std::map<std::int64_t, std::vector<CommandOptionRow>> byCommand;
        for (auto& [commandId, option] : *rowsOfOptions) byCommand[commandId].push_back(std::move(option));
        for (auto& command : *commands) command.options = std::move(byCommand[command.id]);
        return commands;
    }

  private:
    db::Database& database_;
};

}  // namespace

// Applies the same choice as kLabel: an empty nickname counts as none, so nickname "" with display
// name "Ana" gives "Ana". If the two differ, a position whose label is made here would resume the
// directory at the wrong place.
std::string directoryLabel(const MemberRow& member) {
    return member.nickname && !member.nickname->empty() ? *member.nickname : member.displayName;
}

std::unique_ptr<MemberRepository> makeSqliteMemberRepository(db::Database& database) {
    return std::make_unique<SqliteMemberRepository>(database);
}

}  // namespace parlune::service::servers
