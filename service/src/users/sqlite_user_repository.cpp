/*
 * Stores accounts and their legal acceptances in SQLite. Each method borrows a connection through
 * withConnection, prepares its SQL, binds values by number and passes errors on. Queries that
 * answer whole accounts share one path: withUserColumns builds the SQL, readOne steps it and
 * readUser turns the row into a UserRecord. Creating an account and replacing an avatar take
 * several statements and run in a transaction, while the other methods need a single statement.
 */
#include "users/sqlite_user_repository.h"

#include <string>

namespace parlune::service::users {
namespace {

// Every query that answers whole accounts reads these columns in this order (see readUser).
constexpr std::string_view kUserColumns =
    "id, username, email, display_name, password_hash, avatar_url, avatar_object_key, banner_url, about_me, "
    "pronouns, presence_preference, is_platform_admin, is_bot, platform_banned_at, "
    "allow_dms_from_non_friends, "
    "created_at";

// Fixed SQL around the column list.
std::string withUserColumns(std::string_view before, std::string_view after = {}) {
    // With no `after` given, the column list ends the SQL, as the RETURNING clauses need.
    std::string sql(before);
    sql += kUserColumns;
    sql += after;
    return sql;
}

// Columns are read by position, from 0 for id to 15 for created_at. A new column in the middle of
// kUserColumns shifts every index after it, and the mismatch would still compile, so append new
// columns at the end or renumber here. Columns that may be NULL are read as optionals.
UserRecord readUser(const db::Statement& row) {
    UserRecord user;
    user.id = row.columnInt64(0);
    user.username = row.columnText(1);
    user.email = row.columnText(2);
    user.displayName = row.columnText(3);
    user.passwordHash = row.columnText(4);
    user.avatarUrl = row.columnOptionalText(5);
    user.avatarObjectKey = row.columnOptionalText(6);
    user.bannerUrl = row.columnOptionalText(7);
    user.aboutMe = row.columnOptionalText(8);
    user.pronouns = row.columnOptionalText(9);
    user.presencePreference = row.columnText(10);
    user.isPlatformAdmin = row.columnBool(11);
    user.isBot = row.columnBool(12);
    user.platformBannedAt = row.columnOptionalText(13);
    user.allowDirectMessagesFromNonFriends = row.columnBool(14);
    user.createdAt = row.columnText(15);
    return user;
}

// Runs a statement that answers at most one account (a key lookup, or a write with RETURNING).
std::expected<std::optional<UserRecord>, db::DbError> readOne(db::Statement& statement) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<UserRecord>{};
    // The account is copied out before the next step, which ends the validity of the current row's
    // values.
    UserRecord user = readUser(statement);
    // Step past the only row, so that a write is complete before the caller goes on.
    if (auto end = statement.step(); !end) return std::unexpected(end.error());
    return user;
}

// The key is an id or a text, so one template serves all three lookups. `sql` must take its key as
// ?1 and select kUserColumns.
template <typename Key>
std::expected<std::optional<UserRecord>, db::DbError> findBy(db::Database& database, std::string_view sql,
                                                             const Key& key) {
    return database.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<UserRecord>, db::DbError> {
            auto statement = connection.prepare(sql);
            if (!statement) return std::unexpected(statement.error());
            statement->bind(1, key);
            return readOne(*statement);
        });
}

// Wraps a database error so that create can report it beside its two conflict reasons, which carry
// an empty error.
CreateUserFailure storageFailure(db::DbError error) {
    return {CreateUserFailure::Reason::Storage, std::move(error)};
}

}  // namespace

std::expected<UserRecord, CreateUserFailure> SqliteUserRepository::create(
    const NewUser& user, std::span<const LegalAcceptance> accepted, std::string_view now) {
    return database_.withConnection([&](db::Connection& connection)
                                        -> std::expected<UserRecord, CreateUserFailure> {
        // The account and its acceptances become permanent only at the commit below; each earlier
        // return leaves without it.
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(storageFailure(transaction.error()));

        // Checked inside the write transaction, so the answer names the field that is really taken.
        auto taken = connection.prepare(
            "SELECT coalesce(max(username = ?1), 0), coalesce(max(email = ?2), 0) FROM users"
            " WHERE username = ?1 OR email = ?2");
        if (!taken) return std::unexpected(storageFailure(taken.error()));
        taken->bind(1, user.username).bind(2, user.email);
        // An aggregate without GROUP BY yields exactly one row even when no account matches; max
        // is then NULL and coalesce turns it into 0. So only an error needs checking here, not a
        // missing row.
        if (auto row = taken->step(); !row) return std::unexpected(storageFailure(row.error()));
        // Two different accounts can match, one by name and one by e-mail: rows (1, 0) and (0, 1)
        // give the maxima 1 and 1. The name is tested first, so the answer is then UsernameTaken.
        if (taken->columnBool(0))
            return std::unexpected(CreateUserFailure{CreateUserFailure::Reason::UsernameTaken, {}});
        if (taken->columnBool(1))
            return std::unexpected(CreateUserFailure{CreateUserFailure::Reason::EmailTaken, {}});

        auto insert = connection.prepare(withUserColumns(
            "INSERT INTO users (username, email, display_name, password_hash, is_platform_admin, created_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6) RETURNING "));
        if (!insert) return std::unexpected(storageFailure(insert.error()));
        // Only these six values are supplied. Columns not named in the INSERT, such as
        // presence_preference, take their table defaults, and RETURNING brings them back together
        // with the new id.
        insert->bind(1, user.username)
            .bind(2, user.email)
            .bind(3, user.displayName)
            .bind(4, user.passwordHash)
            .bind(5, user.isPlatformAdmin)
            .bind(6, now);
        auto created = readOne(*insert);
        if (!created) return std::unexpected(storageFailure(created.error()));
        // An insert that answers no row is treated as a storage failure, because the code below
        // dereferences the account.
        if (!*created) return std::unexpected(storageFailure({0, "the new account was not returned"}));

        // OR IGNORE skips a row that would break a unique key instead of failing the whole
        // creation.
        auto accept = connection.prepare(
            "INSERT OR IGNORE INTO legal_acceptances (user_id, slug, version, accepted_at)"
            " VALUES (?1, ?2, ?3, ?4)");
        if (!accept) return std::unexpected(storageFailure(accept.error()));
        for (const auto& document : accepted) {
            // The statement is prepared once and reused. SQLite refuses new bindings on a
            // statement that was stepped and not reset, so the reset has to come before bind.
            accept->reset();
            accept->bind(1, (*created)->id).bind(2, document.slug).bind(3, document.version).bind(4, now);
            if (auto ok = accept->run(); !ok) return std::unexpected(storageFailure(ok.error()));
        }
        if (auto ok = transaction->commit(); !ok) return std::unexpected(storageFailure(ok.error()));
        // The first * opens the expected and the second the optional; both were checked above.
        return std::move(**created);
    });
}

std::expected<std::optional<UserRecord>, db::DbError> SqliteUserRepository::findById(std::int64_t id) {
    // The temporary SQL string lives until findBy has returned, so findBy can take it as a
    // string_view.
    return findBy(database_, withUserColumns("SELECT ", " FROM users WHERE id = ?1"), id);
}

std::expected<std::optional<UserRecord>, db::DbError> SqliteUserRepository::findByUsername(
    std::string_view username) {
    return findBy(database_, withUserColumns("SELECT ", " FROM users WHERE username = ?1"), username);
}

std::expected<std::optional<UserRecord>, db::DbError> SqliteUserRepository::findByEmail(
    std::string_view email) {
    return findBy(database_, withUserColumns("SELECT ", " FROM users WHERE email = ?1"), email);
}

std::expected<std::optional<UserRecord>, db::DbError> SqliteUserRepository::updateProfile(
    std::int64_t id, const ProfileChanges& changes) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<UserRecord>, db::DbError> {
            // One statement: the flags say which columns change, so a partial update stays atomic.
            auto update = connection.prepare(withUserColumns(
                "UPDATE users SET"
                " display_name = CASE WHEN ?2 THEN ?3 ELSE display_name END,"
                " about_me = CASE WHEN ?4 THEN ?5 ELSE about_me END,"
                " pronouns = CASE WHEN ?6 THEN ?7 ELSE pronouns END,"
                " allow_dms_from_non_friends = CASE WHEN ?8 THEN ?9 ELSE allow_dms_from_non_friends END,"
                " presence_preference = CASE WHEN ?10 THEN ?11 ELSE presence_preference END"
                " WHERE id = ?1 RETURNING "));
            if (!update) return std::unexpected(update.error());
            // Parameters 2 to 11 are pairs of flag and value. For pronouns to be cleared, ?6 is
            // true and ?7 is NULL, so NULL is stored; for untouched pronouns ?6 is false and the
            // NULL in ?7 is ignored. value_or(std::nullopt) flattens the nested optional, so only
            // the flag still tells the two cases apart. The fallback true for ?9 is likewise never
            // stored, as ?8 is false then.
            update->bind(1, id)
                .bind(2, changes.displayName.has_value())
                .bind(3, changes.displayName)
                .bind(4, changes.aboutMe.has_value())
                .bind(5, changes.aboutMe.value_or(std::nullopt))
                .bind(6, changes.pronouns.has_value())
                .bind(7, changes.pronouns.value_or(std::nullopt))
                .bind(8, changes.allowDirectMessagesFromNonFriends.has_value())
                .bind(9, changes.allowDirectMessagesFromNonFriends.value_or(true))
                .bind(10, changes.presencePreference.has_value())
                .bind(11, changes.presencePreference);
            // An unknown id returns no row, which becomes an empty optional and not an error.
            return readOne(*update);
        });
}

std::expected<void, db::DbError> SqliteUserRepository::setPasswordHash(std::int64_t id,
                                                                       std::string_view hash) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        auto update = connection.prepare("UPDATE users SET password_hash = ?2 WHERE id = ?1");
        if (!update) return std::unexpected(update.error());
        // An unknown id matches no row, which SQL does not count as an error.
        return update->bind(1, id).bind(2, hash).run();
    });
}

std::expected<std::optional<std::string>, db::DbError> SqliteUserRepository::replaceAvatar(
    std::int64_t id, const std::optional<std::string>& url, const std::optional<std::string>& objectKey) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<std::string>, db::DbError> {
            // Reading the old key and writing the new one share a transaction, so no other writer
            // can slip in between and make the answered key stale.
            auto transaction = db::Transaction::begin(connection);
            if (!transaction) return std::unexpected(transaction.error());
            auto previous = connection.prepare("SELECT avatar_object_key FROM users WHERE id = ?1");
            if (!previous) return std::unexpected(previous.error());
            previous->bind(1, id);
            auto row = previous->step();
            if (!row) return std::unexpected(row.error());
            // The answer is empty both for an unknown id and for an account without a stored
            // object key. The text is copied here because the reset below ends the row.
            std::optional<std::string> replaced = *row ? previous->columnOptionalText(0) : std::nullopt;
            // Only one step was taken, so the SELECT may still be open; the reset closes it before
            // the update and the commit.
            previous->reset();

            auto update =
                connection.prepare("UPDATE users SET avatar_url = ?2, avatar_object_key = ?3 WHERE id = ?1");
            if (!update) return std::unexpected(update.error());
            if (auto ok = update->bind(1, id).bind(2, url).bind(3, objectKey).run(); !ok)
                return std::unexpected(ok.error());
            if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
            // The old key is handed out only after a successful commit, so a failed update does
            // not give the caller a key that the account still uses.
            return replaced;
        });
}

std::expected<void, db::DbError> SqliteUserRepository::setPlatformBan(
    std::int64_t id, const std::optional<std::string>& bannedAt) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        auto update = connection.prepare("UPDATE users SET platform_banned_at = ?2 WHERE id = ?1");
        if (!update) return std::unexpected(update.error());
        // A time sets the ban and an empty optional clears it; isPlatformBanned looks only at
        // whether a value is present, not at the time itself.
        return update->bind(1, id).bind(2, bannedAt).run();
    });
}

std::expected<std::vector<LegalAcceptance>, db::DbError> SqliteUserRepository::legalAcceptances(
    std::int64_t id) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::vector<LegalAcceptance>, db::DbError> {
            // The acceptance time that create stores is not read back here. Sorting by slug and
            // then version keeps the order stable between calls.
            auto query = connection.prepare(
                "SELECT slug, version FROM legal_acceptances WHERE user_id = ?1 ORDER BY slug, version");
            if (!query) return std::unexpected(query.error());
            query->bind(1, id);
            // Both members are strings, so the selected columns must follow the member order of
            // LegalAcceptance; swapping them would still compile.
            return query->collect([](const db::Statement& row) {
                return LegalAcceptance{row.columnText(0), row.columnText(1)};
            });
        });
}

}  // namespace parlune::service::users
