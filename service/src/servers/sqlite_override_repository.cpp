/*
 * Keeps permission override rules for channels and categories in two tables: one row per rule, and
 * one row per permission it allows or denies. Reads join the two and fold the flat rows back into
 * rules, either for one surface or for a whole server. Writes swap the full rule set of one
 * surface inside a transaction. The target and effect texts used for writing must match those used
 * for reading.
 */
#include <string_view>

#include "db/connection.h"
#include "db/statement.h"
#include "servers/override_repository.h"

namespace parlune::service::servers {
namespace {

// These texts are stored in target_type and read back by targetOf, so changing one means changing
// both, along with rows already stored.
std::string_view targetName(OverrideTarget target) {
    switch (target) {
        case OverrideTarget::everyone:
            return "Everyone";
        case OverrideTarget::role:
            return "Role";
        case OverrideTarget::member:
            return "Member";
    }
    // Reached only by a value outside the three enumerators; the switch itself has no default
    // case.
    return "Everyone";
}

// Any text other than "Role" or "Member" reads as everyone, including one that is not known here.
OverrideTarget targetOf(std::string_view name) {
    if (name == "Role") return OverrideTarget::role;
    if (name == "Member") return OverrideTarget::member;
    return OverrideTarget::everyone;
}

// A stored rule with the surface it sits on. Rules for one surface drop the two ids again, while
// serverRules groups by them.
struct SurfaceRule {
    std::optional<std::int64_t> channelId;
    std::optional<std::int64_t> categoryId;
    StoredOverrideRule stored;
};

// Rules with their entries; `where` picks the rules (its parameters bound by `bind`).
template <typename Bind>
std::expected<std::vector<SurfaceRule>, db::DbError> readRules(db::Connection& connection,
                                                               std::string_view where, Bind bind) {
    // The left join keeps a rule that has no entries, giving it one row with null permission.
    // Sorting by rule id puts the rows of a rule next to each other, which the grouping below
    // depends on.
    auto rows = connection.prepare(
        "SELECT o.id, o.channel_id, o.category_id, o.target_type, o.target_role_id, o.target_user_id,"
        " e.permission, e.effect FROM permission_overrides o"
        " LEFT JOIN permission_override_entries e ON e.override_id = o.id WHERE " +
        std::string(where) + " ORDER BY o.id, e.permission");
    if (!rows) return std::unexpected(rows.error());
    bind(*rows);
    std::vector<SurfaceRule> rules;
    while (true) {
        auto row = rows->step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return rules;
        const auto id = rows->columnInt64(0);
        // A new id starts a new rule; the same id adds to the last one. Rows (5, A, allow), (5, B,
        // deny), (6, null, null) become rule 5 with one allow and one deny, and rule 6 with both
        // lists empty.
        if (rules.empty() || rules.back().stored.id != id) {
            OverrideRule rule{targetOf(rows->columnText(3)),
                              rows->columnOptionalInt64(4),
                              rows->columnOptionalInt64(5),
                              {},
                              {}};
            rules.push_back(
                {rows->columnOptionalInt64(1), rows->columnOptionalInt64(2), {id, std::move(rule)}});
        }
        // The rule itself has already been added, so only the missing entry is skipped.
        if (rows->columnIsNull(6)) continue;
        // Taken as a reference so the entry lands in the stored rule. An effect other than "allow"
        // goes to the deny list.
        auto& rule = rules.back().stored.rule;
        (rows->columnText(7) == "allow" ? rule.allow : rule.deny).push_back(rows->columnText(6));
    }
}

class SqliteOverrideRepository final : public OverrideRepository {
  public:
    explicit SqliteOverrideRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<StoredOverrideRule>, db::DbError> rules(OverrideSurface surface,
                                                                      std::int64_t surfaceId) override {
        auto lease = database_.lease();
        auto rows = readRules(*lease, "o." + column(surface) + " = ?1",
                              [&](db::Statement& statement) { statement.bind(1, surfaceId); });
        if (!rows) return std::unexpected(rows.error());
        std::vector<StoredOverrideRule> stored;
        for (auto& row : *rows) stored.push_back(std::move(row.stored));
        return stored;
    }

    // Replaces all rules of one surface, so an empty list just clears it. Delete and inserts share
    // a transaction, and an error returns before the commit.
    std::expected<void, db::DbError> replace(std::int64_t serverId, OverrideSurface surface,
                                             std::int64_t surfaceId,
                                             const std::vector<OverrideRule>& rules) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto clear =
            connection.prepare("DELETE FROM permission_overrides WHERE " + column(surface) + " = ?1");
        if (!clear) return std::unexpected(clear.error());
        if (auto ok = clear->bind(1, surfaceId).run(); !ok) return ok;

        auto insert = connection.prepare(
            "INSERT INTO permission_overrides"
            " (server_id, channel_id, category_id, target_type, target_role_id, target_user_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (!insert) return std::unexpected(insert.error());
        auto entry = connection.prepare(
            "INSERT INTO permission_override_entries (override_id, permission, effect) VALUES (?1, ?2, ?3)");
        if (!entry) return std::unexpected(entry.error());
        // Exactly one of the two surface columns is filled and the other is null. For channel 12
        // the row gets channel_id 12 and no category_id.
        const bool onChannel = surface == OverrideSurface::channel;
        for (const auto& rule : rules) {
            insert->bind(1, serverId)
                .bind(2, onChannel ? std::optional(surfaceId) : std::nullopt)
                .bind(3, onChannel ? std::nullopt : std::optional(surfaceId))
                .bind(4, targetName(rule.target))
                .bind(5, rule.roleId)
                .bind(6, rule.userId);
            if (auto ok = insert->run(); !ok) return ok;
            // The statement is prepared once and run per rule; it must be reset before it can be
            // bound and run again.
            insert->reset();
            // Read before the entries are written, since later inserts on this connection can
            // change the last row id.
            const auto overrideId = connection.lastInsertRowId();
            // Stops at the first failing entry and hands the error back, which ends the whole
            // replacement.
            const auto write = [&](const std::vector<std::string>& names,
                                   std::string_view effect) -> std::expected<void, db::DbError> {
                for (const auto& name : names) {
                    if (auto ok = entry->bind(1, overrideId).bind(2, name).bind(3, effect).run(); !ok)
                        return ok;
                    entry->reset();
                }
                return {};
            };
            if (auto ok = write(rule.allow, "allow"); !ok) return ok;
            if (auto ok = write(rule.deny, "deny"); !ok) return ok;
        }
        return transaction->commit();
    }

    // Loads a server's rules with one query and sorts them into a map per kind of surface. A
    // surface without rules has no key in its map.
    std::expected<ServerOverrides, db::DbError> serverRules(std::int64_t serverId) override {
        auto lease = database_.lease();
        auto rows = readRules(*lease, "o.server_id = ?1",
                              [&](db::Statement& statement) { statement.bind(1, serverId); });
        if (!rows) return std::unexpected(rows.error());
        ServerOverrides overrides;
        for (auto& row : *rows) {
            // Moving out of the row in both branches relies on a rule having only one surface,
            // which is how replace writes them.
            if (row.channelId) overrides.byChannel[*row.channelId].push_back(std::move(row.stored.rule));
            if (row.categoryId) overrides.byCategory[*row.categoryId].push_back(std::move(row.stored.rule));
        }
        return overrides;
    }

  private:
    // The column naming the surface; one of two fixed names, never outside text.
    static std::string column(OverrideSurface surface) {
        return surface == OverrideSurface::channel ? "channel_id" : "category_id";
    }

    db::Database& database_;
};

}  // namespace

std::unique_ptr<OverrideRepository> makeSqliteOverrideRepository(db::Database& database) {
    return std::make_unique<SqliteOverrideRepository>(database);
}

}  // namespace parlune::service::servers
