/*
 * Stores servers and their members in SQLite and answers membership questions about them. Callers
 * hold the ServerRepository interface from the factory at the end. A public method leases a
 * connection, prepares its statements on it and hands a database error back as the unexpected
 * value; a missing row is an empty optional or false, not an error. Creating or removing a server
 * and removing a member span several statements, so these run in a transaction that counts only
 * once commit succeeds. The private helpers take the caller's connection and so see the same
 * transaction.
 */
#include <chrono>
#include <map>

#include "db/connection.h"
#include "db/statement.h"
#include "http/json_util.h"
#include "servers/channel_repository.h"
#include "servers/permissions.h"
#include "servers/server_repository.h"

namespace parlune::service::servers {
namespace {

// Name given to the role that create() makes for a new server. Queries recognise that role by its
// is_system_default flag, not by this text.
constexpr std::string_view kEveryoneRoleName = "@everyone";

// Columns of ServerRow, in the order readServer() expects, with the member count.
constexpr std::string_view kServerColumns =
    "s.id, s.name, s.owner_id, s.icon_url, s.background_url, s.vanity_code, s.created_at,"
    " (SELECT count(*) FROM server_members c WHERE c.server_id = s.id)";

// Reads by position, so a change to kServerColumns has to be matched here: column 0 is the id, 3
// to 5 are the nullable texts and 7 is the member count.
ServerRow readServer(const db::Statement& row) {
    return ServerRow{row.columnInt64(0),        row.columnText(1),         row.columnInt64(2),
                     row.columnOptionalText(3), row.columnOptionalText(4), row.columnOptionalText(5),
                     row.columnText(6),         row.columnInt64(7)};
}

// Puts the shared column list between the two halves of a query. The second half must name the
// servers table "s", because the columns and the count subquery refer to that alias.
std::string sql(std::string_view before, std::string_view after) {
    return std::string(before) + std::string(kServerColumns) + std::string(after);
}

// Keeps no state besides the database reference, so whatever one call learns about a server is
// read again by the next.
class SqliteServerRepository final : public ServerRepository {
  public:
    explicit SqliteServerRepository(db::Database& database) : database_(database) {}

    // Builds the server in dependency order: the server row first, then its built-in role, that
    // role's permissions, the owner's membership and the default structure. The later rows need
    // the ids produced by the earlier ones. An early return on an error leaves before the commit,
    // so no half-built server is committed.
    std::expected<ServerRow, db::DbError> create(std::int64_t ownerId, const std::string& name) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // Taken once, so the server's created_at and the owner's joined_at are the same text.
        const auto now = http::formatIsoTime(std::chrono::system_clock::now());

        auto server =
            connection.prepare("INSERT INTO servers (name, owner_id, created_at) VALUES (?1, ?2, ?3)");
        if (!server) return std::unexpected(server.error());
        if (auto ok = server->bind(1, name).bind(2, ownerId).bind(3, now).run(); !ok)
            return std::unexpected(ok.error());
        // Must be read before the role is inserted, since SQLite keeps only the id of the latest
        // insert on the connection.
        const auto serverId = connection.lastInsertRowId();

        // The flag value 1 is what makes roleGrantsOf() apply this role to each member of the
        // server, which is why no member_roles row is written for the owner here.
        auto role = connection.prepare(
            "INSERT INTO roles (server_id, name, position, is_system_default) VALUES (?1, ?2, 0, 1)");
        if (!role) return std::unexpected(role.error());
        if (auto ok = role->bind(1, serverId).bind(2, kEveryoneRoleName).run(); !ok)
            return std::unexpected(ok.error());
        const auto roleId = connection.lastInsertRowId();

        auto grant = connection.prepare("INSERT INTO role_permissions (role_id, permission) VALUES (?1, ?2)");
        if (!grant) return std::unexpected(grant.error());
        for (const auto permission : kDefaultEveryonePermissions) {
            if (auto ok = grant->bind(1, roleId).bind(2, permission).run(); !ok)
                return std::unexpected(ok.error());
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // without this the second permission could not be bound.
            grant->reset();
        }

        // Ownership alone does not make the owner a member. Without this row listForMember(),
        // findForMember() and isMember() would not find the new server for them.
        auto member = connection.prepare(
            "INSERT INTO server_members (server_id, user_id, joined_at) VALUES (?1, ?2, ?3)");
        if (!member) return std::unexpected(member.error());
        if (auto ok = member->bind(1, serverId).bind(2, ownerId).bind(3, now).run(); !ok) {
            return std::unexpected(ok.error());
        }
        // Runs on the same connection before the commit, so a failure here also gives up the
        // server, role and membership rows.
        if (auto ok = insertDefaultStructure(connection, serverId); !ok) return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        // Put together from the values just written instead of being read back. The three optional
        // texts were not part of the insert, and the count is 1 because the owner is the sole
        // member so far.
        return ServerRow{serverId, name, ownerId, std::nullopt, std::nullopt, std::nullopt, now, 1};
    }

    // Uses two queries however many servers there are: one for the server rows and one for the
    // grants in all of them, joined in memory by server id. Servers come in the order the user
    // joined them, with the lower id first on equal times.
    std::expected<std::vector<MemberView>, db::DbError> listForMember(std::int64_t userId) override {
        auto lease = database_.lease();
        // The join on m narrows the rows to this user's servers, while the count subquery has its
        // own alias and still counts all members: a server with five members reports 5, not 1.
        auto rows = lease->prepare(sql("SELECT ",
                                       " FROM servers s JOIN server_members m ON m.server_id = s.id"
                                       " WHERE m.user_id = ?1 ORDER BY m.joined_at, s.id"));
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId);
        auto views = rows->collect([](const db::Statement& row) { return MemberView{readServer(row), {}}; });
        if (!views) return std::unexpected(views.error());
        auto grants = roleGrantsOf(*lease, userId);
        if (!grants) return std::unexpected(grants.error());
        // The index operator adds an empty list for a server that has no entry in the map, so a
        // member without grants gets an empty list and not an error.
        for (auto& view : *views) view.roleGrants = std::move((*grants)[view.server.id]);
        return views;
    }

    // An empty optional means either that the server does not exist or that the user is not in it;
    // the join does not tell the two apart.
    std::expected<std::optional<MemberView>, db::DbError> findForMember(std::int64_t serverId,
                                                                        std::int64_t userId) override {
        auto lease = database_.lease();
        auto row = lease->prepare(sql("SELECT ",
                                      " FROM servers s JOIN server_members m ON m.server_id = s.id"
                                      " WHERE s.id = ?1 AND m.user_id = ?2"));
        if (!row) return std::unexpected(row.error());
        row->bind(1, serverId).bind(2, userId);
        auto step = row->step();
        if (!step) return std::unexpected(step.error());
        // No row is a successful answer, so this returns an empty optional inside the expected
        // value. It must come before readServer(), which needs a current row.
        if (!*step) return std::nullopt;
        MemberView view{readServer(*row), {}};
        auto grants = roleGrantsOf(*lease, userId, serverId);
        if (!grants) return std::unexpected(grants.error());
        view.roleGrants = std::move((*grants)[serverId]);
        return view;
    }

    // Adding someone who is already a member succeeds and changes nothing, so their first
    // joined_at stays. The result does not tell whether a row was added.
    std::expected<void, db::DbError> addMember(std::int64_t serverId, std::int64_t userId) override {
        auto lease = database_.lease();
        auto insert = lease->prepare(
            "INSERT INTO server_members (server_id, user_id, joined_at) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (server_id, user_id) DO NOTHING");
        if (!insert) return std::unexpected(insert.error());
        return insert->bind(1, serverId)
            .bind(2, userId)
            .bind(3, http::formatIsoTime(std::chrono::system_clock::now()))
            .run();
    }

    // Deletes the server and returns who was in it and which channels it had, so that the caller
    // still has both once the rows are gone. An empty optional means there was no such server.
    std::expected<std::optional<DepartedAudience>, db::DbError> remove(std::int64_t serverId) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // Both lists have to be read before the delete, because the cascade takes the member and
        // channel rows with the server. Reading them inside the transaction ties them to the state
        // being deleted.
        auto members = connection.prepare("SELECT user_id FROM server_members WHERE server_id = ?1");
        if (!members) return std::unexpected(members.error());
        members->bind(1, serverId);
        auto userIds = members->collect([](const db::Statement& row) { return row.columnInt64(0); });
        if (!userIds) return std::unexpected(userIds.error());
        auto channelIds = channelIdsOf(connection, serverId);
        if (!channelIds) return std::unexpected(channelIds.error());

        // Members, roles, channels, categories, invites and bans go with it (foreign key cascades).
        auto erase = connection.prepare("DELETE FROM servers WHERE id = ?1");
        if (!erase) return std::unexpected(erase.error());
        if (auto ok = erase->bind(1, serverId).run(); !ok) return std::unexpected(ok.error());
        // SQLite leaves rows removed by a cascade out of this count, so it is 1 for a server that
        // existed and 0 for an unknown id, however many members went with it.
        if (connection.changes() == 0) return std::nullopt;
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return DepartedAudience{std::move(*userIds), std::move(*channelIds)};
    }

    // Ends one membership and returns an audience made of just this user, together with all
    // channel ids of the server. An empty optional means the user was not a member, and then their
    // read positions are left alone.
    std::expected<std::optional<DepartedAudience>, db::DbError> removeMember(std::int64_t serverId,
                                                                             std::int64_t userId) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto channelIds = channelIdsOf(connection, serverId);
        if (!channelIds) return std::unexpected(channelIds.error());

        // Their role assignments go with the membership (foreign key cascade); read positions are
        // keyed by channel only, so they are cleared here.
        auto erase = connection.prepare("DELETE FROM server_members WHERE server_id = ?1 AND user_id = ?2");
        if (!erase) return std::unexpected(erase.error());
        if (auto ok = erase->bind(1, serverId).bind(2, userId).run(); !ok) return std::unexpected(ok.error());
        // Has to be checked before the next delete runs, which would replace the count with the
        // number of read positions it removed.
        if (connection.changes() == 0) return std::nullopt;
        // The subquery limits the delete to channels of this server, so the user's read positions
        // in other servers stay.
        auto readStates = connection.prepare(
            "DELETE FROM channel_read_states WHERE user_id = ?1"
            " AND channel_id IN (SELECT id FROM channels WHERE server_id = ?2)");
        if (!readStates) return std::unexpected(readStates.error());
        if (auto ok = readStates->bind(1, userId).bind(2, serverId).run(); !ok)
            return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return DepartedAudience{{userId}, std::move(*channelIds)};
    }

    // Succeeds even when no server has this id, since an update that matches no row is not an
    // error in SQLite.
    std::expected<void, db::DbError> rename(std::int64_t serverId, const std::string& name) override {
        auto lease = database_.lease();
        auto update = lease->prepare("UPDATE servers SET name = ?2 WHERE id = ?1");
        if (!update) return std::unexpected(update.error());
        return update->bind(1, serverId).bind(2, name).run();
    }

    std::expected<bool, db::DbError> isMember(std::int64_t serverId, std::int64_t userId) override {
        auto lease = database_.lease();
        auto row = lease->prepare("SELECT 1 FROM server_members WHERE server_id = ?1 AND user_id = ?2");
        if (!row) return std::unexpected(row.error());
        // The selected value is never read: step() reports whether there is a row, and that is the
        // answer.
        return row->bind(1, serverId).bind(2, userId).step();
    }

    std::expected<std::vector<std::int64_t>, db::DbError> serverIdsOf(std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows =
            lease->prepare("SELECT server_id FROM server_members WHERE user_id = ?1 ORDER BY server_id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId);
        return rows->collect([](const db::Statement& row) { return row.columnInt64(0); });
    }

    // Both joins must match, so a server is listed only when the two users are in it. The member
    // count covers the whole server, not just these two. NOCASE folds ASCII letters only, and the
    // id settles the order of equal names.
    std::expected<std::vector<MutualServer>, db::DbError> mutualServers(std::int64_t userId,
                                                                        std::int64_t otherUserId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT s.id, s.name, s.icon_url,"
            " (SELECT count(*) FROM server_members c WHERE c.server_id = s.id)"
            " FROM servers s"
            " JOIN server_members a ON a.server_id = s.id AND a.user_id = ?1"
            " JOIN server_members b ON b.server_id = s.id AND b.user_id = ?2"
            " ORDER BY s.name COLLATE NOCASE, s.id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId).bind(2, otherUserId);
        return rows->collect([](const db::Statement& row) {
            return MutualServer{row.columnInt64(0), row.columnText(1), row.columnOptionalText(2),
                                row.columnInt64(3)};
        });
    }

  private:
    // Takes the connection instead of leasing one, so that remove() and removeMember() read the
    // ids inside their open transaction. A server without channels gives an empty list.
    static std::expected<std::vector<std::int64_t>, db::DbError> channelIdsOf(db::Connection& connection,
                                                                              std::int64_t serverId) {
        auto rows = connection.prepare("SELECT id FROM channels WHERE server_id = ?1 ORDER BY id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        return rows->collect([](const db::Statement& row) { return row.columnInt64(0); });
    }

    // Server id → the permissions granted by the member's roles there (the built-in role included).
    static std::expected<std::map<std::int64_t, std::vector<std::string>>, db::DbError> roleGrantsOf(
        db::Connection& connection, std::int64_t userId,
        std::optional<std::int64_t> onlyServer = std::nullopt) {
        // DISTINCT merges permissions that several roles grant: if the built-in role gives A and B
        // and another role of the member gives B and C, the result is A, B and C once each. The
        // join on server_members means someone outside the server gets nothing, not even the
        // built-in role's permissions.
        auto rows = connection.prepare(
            "SELECT DISTINCT r.server_id, p.permission FROM roles r"
            " JOIN role_permissions p ON p.role_id = r.id"
            " JOIN server_members m ON m.server_id = r.server_id AND m.user_id = ?1"
            " WHERE (?2 IS NULL OR r.server_id = ?2)"
            "   AND (r.is_system_default = 1 OR EXISTS (SELECT 1 FROM member_roles mr"
            "        WHERE mr.server_id = r.server_id AND mr.user_id = ?1 AND mr.role_id = r.id))");
        if (!rows) return std::unexpected(rows.error());
        // Without onlyServer the second parameter is bound as NULL, which makes the "?2 IS NULL"
        // test true and lets all of the user's servers through.
        rows->bind(1, userId).bind(2, onlyServer);
        auto pairs = rows->collect([](const db::Statement& row) {
            return std::pair{row.columnInt64(0), row.columnText(1)};
        });
        if (!pairs) return std::unexpected(pairs.error());
        std::map<std::int64_t, std::vector<std::string>> grants;
        // Groups the flat pairs by server. A server whose roles grant nothing gets no key here,
        // which the callers' index operator turns into an empty list.
        for (auto& [serverId, permission] : *pairs) grants[serverId].push_back(std::move(permission));
        return grants;
    }

    // Held by reference and not owned, so the database must outlive the repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<ServerRepository> makeSqliteServerRepository(db::Database& database) {
    return std::make_unique<SqliteServerRepository>(database);
}

}  // namespace parlune::service::servers
