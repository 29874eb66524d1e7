/*
 * Creates, edits, orders and deletes roles in SQLite, and records which roles a member holds.
 * Changes made of several statements run in one transaction on one leased connection and are
 * committed last, so an error returns before the commit. Lists such as grants and member roles are
 * replaced as a whole by deleting and inserting again. The system default role is kept out of
 * creation shifts, reordering and deletion by a condition in the SQL.
 */
#include "db/connection.h"
#include "db/statement.h"
#include "servers/role_repository.h"

namespace parlune::service::servers {
namespace {

// Deletes the old grants before adding the new ones, so it has to run inside the caller's
// transaction, as update does. An empty list leaves the role with no grants.
std::expected<void, db::DbError> replacePermissions(db::Connection& connection, std::int64_t roleId,
                                                    const std::vector<std::string>& permissions) {
    auto clear = connection.prepare("DELETE FROM role_permissions WHERE role_id = ?1");
    if (!clear) return std::unexpected(clear.error());
    if (auto ok = clear->bind(1, roleId).run(); !ok) return ok;
    // A permission named twice in the list is inserted once; the conflict is ignored instead of
    // failing the call.
    auto grant = connection.prepare(
        "INSERT INTO role_permissions (role_id, permission) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    if (!grant) return std::unexpected(grant.error());
    for (const auto& permission : permissions) {
        if (auto ok = grant->bind(1, roleId).bind(2, permission).run(); !ok) return ok;
        // One prepared statement serves the whole list, and must be reset between runs.
        grant->reset();
    }
    return {};
}

class SqliteRoleRepository final : public RoleRepository {
  public:
    explicit SqliteRoleRepository(db::Database& database) : database_(database) {}

    // Puts the new role at position 1, below the server's other roles apart from the default one.
    std::expected<RoleRow, db::DbError> create(std::int64_t serverId, const std::string& name) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // Makes room first: roles at positions 1 and 2 move to 2 and 3, and the new one takes 1.
        // The default role keeps its position.
        auto shift = connection.prepare(
            "UPDATE roles SET position = position + 1 WHERE server_id = ?1 AND is_system_default = 0");
        if (!shift) return std::unexpected(shift.error());
        if (auto ok = shift->bind(1, serverId).run(); !ok) return std::unexpected(ok.error());
        auto insert = connection.prepare("INSERT INTO roles (server_id, name, position) VALUES (?1, ?2, 1)");
        if (!insert) return std::unexpected(insert.error());
        if (auto ok = insert->bind(1, serverId).bind(2, name).run(); !ok) return std::unexpected(ok.error());
        // Filled from known values without reading the row back; the remaining fields keep the
        // defaults of RoleRow, so these have to match the table's.
        RoleRow role;
        role.id = connection.lastInsertRowId();
        role.name = name;
        role.position = 1;
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return role;
    }

    // Changes only what is given: an absent field is bound as null and coalesce keeps the stored
    // value.
    std::expected<void, db::DbError> update(std::int64_t roleId, const RoleChanges& changes) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // ?N IS NULL keeps a column; the colour has its own flag since null is a value it can take.
        auto update = connection.prepare(
            "UPDATE roles SET name = coalesce(?2, name),"
            " color_hex = CASE WHEN ?3 THEN ?4 ELSE color_hex END,"
            " display_separately = coalesce(?5, display_separately),"
            " mentionable = coalesce(?6, mentionable) WHERE id = ?1");
        if (!update) return std::unexpected(update.error());
        // The colour is an optional inside an optional. Absent binds a false flag and keeps the
        // column, present but null binds true and null and clears it, and present with a value
        // stores that value.
        update->bind(1, roleId)
            .bind(2, changes.name)
            .bind(3, changes.colorHex.has_value())
            .bind(4, changes.colorHex.value_or(std::nullopt))
            .bind(5, changes.displaySeparately)
            .bind(6, changes.mentionable);
        if (auto ok = update->run(); !ok) return ok;
        // An absent list leaves the grants alone, which is different from an empty list, which
        // removes them.
        if (changes.permissions) {
            if (auto ok = replacePermissions(connection, roleId, *changes.permissions); !ok) return ok;
        }
        return transaction->commit();
    }

    std::expected<void, db::DbError> remove(std::int64_t roleId) override {
        // Assignments, grants and override rules of the role go with it (foreign key cascades).
        auto lease = database_.lease();
        // Asking to delete the default role, or one that does not exist, matches no row and still
        // counts as success.
        auto erase = lease->prepare("DELETE FROM roles WHERE id = ?1 AND is_system_default = 0");
        if (!erase) return std::unexpected(erase.error());
        return erase->bind(1, roleId).run();
    }

    // Expects ids from highest to lowest. Roles of the server that are not in the list keep their
    // old position.
    std::expected<void, db::DbError> reorder(std::int64_t serverId,
                                             const std::vector<std::int64_t>& roleIds) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto place = connection.prepare(
            "UPDATE roles SET position = ?3 WHERE id = ?1 AND server_id = ?2 AND is_system_default = 0");
        if (!place) return std::unexpected(place.error());
        // Counting down gives the first id the highest number: for [9, 4, 7], role 9 gets 3, role
        // 4 gets 2 and role 7 gets 1. An id that matches no row, such as the default role, still
        // uses up a number.
        auto position = static_cast<std::int64_t>(roleIds.size());
        for (const auto roleId : roleIds) {
            if (auto ok = place->bind(1, roleId).bind(2, serverId).bind(3, position--).run(); !ok) return ok;
            place->reset();
        }
        return transaction->commit();
    }

    // Makes the given list the member's full set of roles in this server; an empty list takes them
    // all away.
    std::expected<void, db::DbError> setMemberRoles(std::int64_t serverId, std::int64_t userId,
                                                    const std::vector<std::int64_t>& roleIds) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto clear = connection.prepare("DELETE FROM member_roles WHERE server_id = ?1 AND user_id = ?2");
        if (!clear) return std::unexpected(clear.error());
        if (auto ok = clear->bind(1, serverId).bind(2, userId).run(); !ok) return ok;
        // Repeated ids in the list are harmless, as the second insert is ignored.
        auto assign = connection.prepare(
            "INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3) ON CONFLICT DO "
            "NOTHING");
        if (!assign) return std::unexpected(assign.error());
        for (const auto roleId : roleIds) {
            if (auto ok = assign->bind(1, serverId).bind(2, userId).bind(3, roleId).run(); !ok) return ok;
            assign->reset();
        }
        return transaction->commit();
    }

    // Ids come back in ascending order, not by role position; a user with no assignments gives an
    // empty list.
    std::expected<std::vector<std::int64_t>, db::DbError> heldRoleIds(std::int64_t serverId,
                                                                      std::int64_t userId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT role_id FROM member_roles WHERE server_id = ?1 AND user_id = ?2 ORDER BY role_id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId).bind(2, userId);
        return rows->collect([](const db::Statement& row) { return row.columnInt64(0); });
    }

  private:
    // A borrowed reference: the database has to live longer than this repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<RoleRepository> makeSqliteRoleRepository(db::Database& database) {
    return std::make_unique<SqliteRoleRepository>(database);
}

}  // namespace parlune::service::servers
