#include "db/migrations.h"

#include <string>

namespace parlune::service::db {
namespace {

constexpr Migration kMigrations[] = {
    {1, "schema_migrations",
     "CREATE TABLE schema_migrations ("
     " number INTEGER PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))"
     ") STRICT;"},
    {2, "accounts",
     // User names and e-mail addresses are stored normalised (lower case), so plain UNIQUE suffices.
     "CREATE TABLE users ("
     " id INTEGER PRIMARY KEY,"
     " username TEXT NOT NULL UNIQUE,"
     " email TEXT NOT NULL UNIQUE,"
     " display_name TEXT NOT NULL,"
     " password_hash TEXT NOT NULL,"
     " avatar_url TEXT,"
     " avatar_object_key TEXT,"
     " banner_url TEXT,"
     " about_me TEXT,"
     " pronouns TEXT,"
     " presence_preference TEXT NOT NULL DEFAULT 'online'"
     "  CHECK (presence_preference IN ('online', 'idle', 'dnd', 'offline')),"
     " is_platform_admin INTEGER NOT NULL DEFAULT 0 CHECK (is_platform_admin IN (0, 1)),"
     " is_bot INTEGER NOT NULL DEFAULT 0 CHECK (is_bot IN (0, 1)),"
     " platform_banned_at TEXT,"
     " allow_dms_from_non_friends INTEGER NOT NULL DEFAULT 1 CHECK (allow_dms_from_non_friends IN (0, 1)),"
     " created_at TEXT NOT NULL"
     ") STRICT;"
     // One row per sign-in; its refresh tokens form one rotation family named by the session id.
     "CREATE TABLE sessions ("
     " id INTEGER PRIMARY KEY,"
     " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " device_label TEXT,"
     " user_agent TEXT,"
     " ip_address TEXT,"
     " created_at TEXT NOT NULL,"
     " last_seen_at TEXT NOT NULL,"
     " revoked_at TEXT"
     ") STRICT;"
     "CREATE INDEX sessions_by_user ON sessions (user_id);"
     // Only the SHA-256 of a token is kept; revocation is the session's.
     "CREATE TABLE refresh_tokens ("
     " token_hash TEXT PRIMARY KEY,"
     " session_id INTEGER NOT NULL REFERENCES sessions (id) ON DELETE CASCADE,"
     " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " issued_at TEXT NOT NULL,"
     " expires_at TEXT NOT NULL,"
     " used INTEGER NOT NULL DEFAULT 0 CHECK (used IN (0, 1))"
     ") STRICT;"
     "CREATE INDEX refresh_tokens_by_session ON refresh_tokens (session_id);"
     "CREATE TABLE handoff_codes ("
     " code_hash TEXT PRIMARY KEY,"
     " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " created_at TEXT NOT NULL,"
     " expires_at TEXT NOT NULL,"
     " used_at TEXT"
     ") STRICT;"
     "CREATE TABLE legal_acceptances ("
     " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " slug TEXT NOT NULL,"
     " version TEXT NOT NULL,"
     " accepted_at TEXT NOT NULL,"
     " PRIMARY KEY (user_id, slug, version)"
     ") STRICT;"
     "CREATE TABLE user_notes ("
     " author_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " target_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
     " content TEXT NOT NULL CHECK (length(content) BETWEEN 1 AND 512),"
     " updated_at TEXT NOT NULL,"
     " PRIMARY KEY (author_id, target_id)"
     ") STRICT;"},
    {3, "servers",
     "CREATE TABLE servers ("
     " id INTEGER PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " owner_id INTEGER NOT NULL REFERENCES users(id),"
     " icon_url TEXT, icon_key TEXT,"
     " background_url TEXT, background_key TEXT,"
     " vanity_code TEXT UNIQUE,"
     " created_at TEXT NOT NULL"
     ") STRICT;"
     "CREATE TABLE server_members ("
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " nickname TEXT,"
     " joined_at TEXT NOT NULL,"
     " is_muted INTEGER NOT NULL DEFAULT 0,"
     " is_text_muted INTEGER NOT NULL DEFAULT 0,"
     " timed_out_until TEXT,"
     " mentions_enabled INTEGER NOT NULL DEFAULT 1,"
     " PRIMARY KEY (server_id, user_id)"
     ") STRICT, WITHOUT ROWID;"
     "CREATE INDEX server_members_by_user ON server_members (user_id, server_id);"
     "CREATE TABLE roles ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " name TEXT NOT NULL,"
     " color_hex TEXT,"
     " position INTEGER NOT NULL,"
     " display_separately INTEGER NOT NULL DEFAULT 0,"
     " mentionable INTEGER NOT NULL DEFAULT 0,"
     " is_system_default INTEGER NOT NULL DEFAULT 0"
     ") STRICT;"
     "CREATE INDEX roles_by_server ON roles (server_id);"
     "CREATE UNIQUE INDEX roles_one_default ON roles (server_id) WHERE is_system_default = 1;"
     "CREATE TABLE role_permissions ("
     " role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
     " permission TEXT NOT NULL,"
     " PRIMARY KEY (role_id, permission)"
     ") STRICT, WITHOUT ROWID;"
     "CREATE TABLE member_roles ("
     " server_id INTEGER NOT NULL,"
     " user_id INTEGER NOT NULL,"
     " role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
     " PRIMARY KEY (server_id, user_id, role_id),"
     " FOREIGN KEY (server_id, user_id) REFERENCES server_members (server_id, user_id) ON DELETE CASCADE"
     ") STRICT, WITHOUT ROWID;"},
    {4, "channels",
     // Categories and top-level channels share one position sequence; each category's channels have
     // their own. Deleting a category keeps its channels at top level.
     "CREATE TABLE channel_categories ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " name TEXT NOT NULL,"
     " position INTEGER NOT NULL"
     ") STRICT;"
     "CREATE INDEX channel_categories_by_server ON channel_categories (server_id);"
     "CREATE TABLE channels ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " category_id INTEGER REFERENCES channel_categories(id) ON DELETE SET NULL,"
     " name TEXT NOT NULL,"
     " type TEXT NOT NULL CHECK (type IN ('text', 'voice')),"
     " topic TEXT,"
     " position INTEGER NOT NULL,"
     " slowmode_seconds INTEGER NOT NULL DEFAULT 0 CHECK (slowmode_seconds >= 0),"
     " created_at TEXT NOT NULL"
     ") STRICT;"
     "CREATE INDEX channels_by_server ON channels (server_id);"
     // How far one user has read one text channel; no row means nothing read yet.
     "CREATE TABLE channel_read_states ("
     " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,"
     " last_read_message_id INTEGER,"
     " last_read_at TEXT,"
     " PRIMARY KEY (user_id, channel_id)"
     ") STRICT, WITHOUT ROWID;"
     // Slash commands bots register in a server; options keep their declared order.
     "CREATE TABLE server_commands ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " bot_user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " name TEXT NOT NULL,"
     " description TEXT NOT NULL DEFAULT '',"
     " UNIQUE (server_id, bot_user_id, name)"
     ") STRICT;"
     "CREATE TABLE server_command_options ("
     " command_id INTEGER NOT NULL REFERENCES server_commands(id) ON DELETE CASCADE,"
     " position INTEGER NOT NULL,"
     " name TEXT NOT NULL,"
     " required INTEGER NOT NULL DEFAULT 0 CHECK (required IN (0, 1)),"
     " PRIMARY KEY (command_id, position)"
     ") STRICT, WITHOUT ROWID;"},
    {5, "social",
     // One row per pair of users, whoever asked first; a request that is answered keeps its row.
     "CREATE TABLE friendships ("
     " id INTEGER PRIMARY KEY,"
     " requester_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " addressee_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " state TEXT NOT NULL CHECK (state IN ('pending', 'accepted', 'rejected')),"
     " created_at TEXT NOT NULL,"
     " responded_at TEXT,"
     " CHECK (requester_id <> addressee_id)"
     ") STRICT;"
     "CREATE UNIQUE INDEX friendships_one_per_pair"
     " ON friendships (min(requester_id, addressee_id), max(requester_id, addressee_id));"
     "CREATE INDEX friendships_by_addressee ON friendships (addressee_id);"
     "CREATE TABLE user_blocks ("
     " blocker_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " created_at TEXT NOT NULL,"
     " PRIMARY KEY (blocker_id, blocked_id),"
     " CHECK (blocker_id <> blocked_id)"
     ") STRICT, WITHOUT ROWID;"
     "CREATE INDEX user_blocks_by_blocked ON user_blocks (blocked_id);"
     // A direct conversation carries its pair as "lowId:highId", so each pair has at most one.
     "CREATE TABLE conversations ("
     " id INTEGER PRIMARY KEY,"
     " type TEXT NOT NULL CHECK (type IN ('direct', 'group')),"
     " name TEXT,"
     " owner_id INTEGER REFERENCES users(id) ON DELETE SET NULL,"
     " direct_key TEXT UNIQUE,"
     " created_at TEXT NOT NULL,"
     " updated_at TEXT NOT NULL,"
     " last_message_at TEXT,"
     " CHECK ((type = 'direct') = (direct_key IS NOT NULL))"
     ") STRICT;"
     "CREATE TABLE conversation_members ("
     " conversation_id INTEGER NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,"
     " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " joined_at TEXT NOT NULL,"
     " PRIMARY KEY (conversation_id, user_id)"
     ") STRICT, WITHOUT ROWID;"
     "CREATE INDEX conversation_members_by_user ON conversation_members (user_id, conversation_id);"
     // Names are kept as they were when the notification was made: the entry still reads right after a
     // rename or a deletion. The ids it points to are plain values for the same reason.
     "CREATE TABLE notifications ("
     " id INTEGER PRIMARY KEY,"
     " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " type TEXT NOT NULL,"
     " actor_id INTEGER REFERENCES users(id) ON DELETE SET NULL,"
     " friendship_id INTEGER,"
     " server_id INTEGER, server_name TEXT,"
     " channel_id INTEGER, channel_name TEXT,"
     " message_id INTEGER,"
     " conversation_id INTEGER, conversation_name TEXT,"
     " conversation_message_id INTEGER,"
     " title TEXT,"
     " body TEXT,"
     " created_at TEXT NOT NULL,"
     " read_at TEXT"
     ") STRICT;"
     "CREATE INDEX notifications_by_user ON notifications (user_id, id);"
     "CREATE INDEX notifications_unread_by_user ON notifications (user_id, channel_id) WHERE read_at IS "
     "NULL;"},
    {6, "invites",
     // max_uses NULL means no limit; use_count only grows, in the same transaction that adds the member.
     "CREATE TABLE invites ("
     " id INTEGER PRIMARY KEY,"
     " code TEXT NOT NULL UNIQUE,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " creator_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " expires_at TEXT,"
     " max_uses INTEGER CHECK (max_uses IS NULL OR max_uses > 0),"
     " use_count INTEGER NOT NULL DEFAULT 0 CHECK (use_count >= 0),"
     " created_at TEXT NOT NULL"
     ") STRICT;"
     "CREATE INDEX invites_by_server ON invites (server_id, created_at);"
     // A ban is active until lifted; joining by invite refuses a user with an active ban.
     "CREATE TABLE server_bans ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
     " actor_id INTEGER REFERENCES users(id) ON DELETE SET NULL,"
     " reason TEXT,"
     " created_at TEXT NOT NULL,"
     " lifted_at TEXT"
     ") STRICT;"
     "CREATE UNIQUE INDEX server_bans_one_active ON server_bans (server_id, user_id)"
     " WHERE lifted_at IS NULL;"},
    {7, "permission_overrides",
     // One rule per target on a channel or a category; its names sit in permission_override_entries,
     // whose key lets a name be allowed or denied but never both. A rule goes with its surface, its role
     // or its member (the member key does not apply to rules without a user).
     "CREATE TABLE permission_overrides ("
     " id INTEGER PRIMARY KEY,"
     " server_id INTEGER NOT NULL REFERENCES servers(id) ON DELETE CASCADE,"
     " channel_id INTEGER REFERENCES channels(id) ON DELETE CASCADE,"
     " category_id INTEGER REFERENCES channel_categories(id) ON DELETE CASCADE,"
     " target_type TEXT NOT NULL CHECK (target_type IN ('Everyone', 'Role', 'Member')),"
     " target_role_id INTEGER REFERENCES roles(id) ON DELETE CASCADE,"
     " target_user_id INTEGER,"
     " FOREIGN KEY (server_id, target_user_id) REFERENCES server_members (server_id, user_id)"
     "  ON DELETE CASCADE,"
     " CHECK ((channel_id IS NULL) <> (category_id IS NULL)),"
     " CHECK ((target_type = 'Role') = (target_role_id IS NOT NULL)),"
     " CHECK ((target_type = 'Member') = (target_user_id IS NOT NULL))"
     ") STRICT;"
     "CREATE UNIQUE INDEX permission_overrides_one_per_target ON permission_overrides"
     " (coalesce(channel_id, 0), coalesce(category_id, 0), target_type, coalesce(target_role_id, 0),"
     "  coalesce(target_user_id, 0));"
     "CREATE INDEX permission_overrides_by_server ON permission_overrides (server_id);"
     "CREATE INDEX permission_overrides_by_role ON permission_overrides (target_role_id);"
     "CREATE TABLE permission_override_entries ("
     " override_id INTEGER NOT NULL REFERENCES permission_overrides(id) ON DELETE CASCADE,"
     " permission TEXT NOT NULL,"
     " effect TEXT NOT NULL CHECK (effect IN ('allow', 'deny')),"
     " PRIMARY KEY (override_id, permission)"
     ") STRICT, WITHOUT ROWID;"},
    {8, "messages",
     // Ids only grow, so "newer" is "larger id" and pages walk the (channel_id, id) index. A deleted
     // message keeps its row (replies still point at it) and is left out of every list. Attachments,
     // reactions and polls get tables of their own keyed by message_id.
     "CREATE TABLE messages ("
     " id INTEGER PRIMARY KEY,"
     " channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,"
     " author_id INTEGER NOT NULL REFERENCES users(id),"
     " content TEXT NOT NULL,"
     " created_at TEXT NOT NULL,"
     " edited_at TEXT,"
     " deleted INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),"
     " pinned_at TEXT,"
     " reply_to_message_id INTEGER REFERENCES messages(id) ON DELETE SET NULL"
     ") STRICT;"
     "CREATE INDEX messages_by_channel ON messages (channel_id, id);"},
    {9, "message_attachments",
     // One row per file of a message, in the order sent. Type and size are the stored object's, not the
     // sender's word. A key names one object, so it can belong to one message only.
     "CREATE TABLE message_attachments ("
     " id INTEGER PRIMARY KEY,"
     " message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,"
     " position INTEGER NOT NULL,"
     " object_key TEXT NOT NULL UNIQUE,"
     " file_name TEXT NOT NULL,"
     " content_type TEXT NOT NULL,"
     " size_bytes INTEGER NOT NULL CHECK (size_bytes >= 0),"
     " is_image INTEGER NOT NULL DEFAULT 0 CHECK (is_image IN (0, 1)),"
     " UNIQUE (message_id, position)"
     ") STRICT;"
     // Slow mode asks for a member's latest message in a channel.
     "CREATE INDEX messages_by_author_in_channel ON messages (channel_id, author_id, id);"},
    {10, "message_invokers",
     // A bot's answer to a slash command keeps who ran the command: the text is theirs to answer for,
     // and slow mode counts it as their post.
     "ALTER TABLE messages ADD COLUMN invoked_by_user_id INTEGER REFERENCES users(id);"
     "CREATE INDEX messages_by_invoker_in_channel ON messages (channel_id, invoked_by_user_id, id)"
     " WHERE invoked_by_user_id IS NOT NULL;"},
    {11, "conversation_messages",
     // Apart from channel messages, whose channel is required. As there, ids only grow, pages walk the
     // (conversation_id, id) index, and a deleted message keeps its row so a reply still shows it is
     // gone. A reply quotes a message of its own conversation: the pair is the key it points at.
     "CREATE TABLE conversation_messages ("
     " id INTEGER PRIMARY KEY,"
     " conversation_id INTEGER NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,"
     " author_id INTEGER NOT NULL REFERENCES users(id),"
     " content TEXT NOT NULL,"
     " created_at TEXT NOT NULL,"
     " edited_at TEXT,"
     " deleted INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),"
     " reply_to_message_id INTEGER,"
     " FOREIGN KEY (conversation_id, reply_to_message_id)"
     "  REFERENCES conversation_messages (conversation_id, id)"
     ") STRICT;"
     "CREATE UNIQUE INDEX conversation_messages_by_conversation"
     " ON conversation_messages (conversation_id, id);"},
};

std::expected<int, DbError> currentVersion(Connection& connection) {
    auto exists = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!exists) return std::unexpected(exists.error());
    exists->bind(1, "schema_migrations");
    auto found = exists->step();
    if (!found) return std::unexpected(found.error());
    if (!*found) return 0;
    auto latest = connection.prepare("SELECT coalesce(max(number), 0) FROM schema_migrations");
    if (!latest) return std::unexpected(latest.error());
    auto row = latest->step();
    if (!row) return std::unexpected(row.error());
    return static_cast<int>(latest->columnInt64(0));
}

std::expected<void, DbError> applyOne(Connection& connection, const Migration& migration) {
    auto transaction = Transaction::begin(connection);
    if (!transaction) return std::unexpected(transaction.error());
    if (auto ok = connection.execute(migration.sql); !ok) return std::unexpected(ok.error());
    auto record = connection.prepare("INSERT INTO schema_migrations (number, name) VALUES (?1, ?2)");
    if (!record) return std::unexpected(record.error());
    if (auto ok = record->bind(1, migration.number).bind(2, migration.name).run(); !ok) {
        return std::unexpected(ok.error());
    }
    return transaction->commit();
}

}  // namespace

std::span<const Migration> schemaMigrations() {
    return kMigrations;
}

std::expected<int, DbError> applyMigrations(Database& database, std::span<const Migration> migrations) {
    int previous = 0;
    for (const auto& migration : migrations) {
        if (migration.number <= previous) {
            return std::unexpected(DbError{0, "migration " + std::to_string(migration.number) + " (" +
                                                  std::string(migration.name) + ") is out of order"});
        }
        previous = migration.number;
    }
    return database.withConnection([&](Connection& connection) -> std::expected<int, DbError> {
        auto version = currentVersion(connection);
        if (!version) return std::unexpected(version.error());
        if (*version > previous) {
            return std::unexpected(DbError{0, "the database is at migration " + std::to_string(*version) +
                                                  ", newer than this build knows (" +
                                                  std::to_string(previous) + ")"});
        }
        int applied = 0;
        for (const auto& migration : migrations) {
            if (migration.number <= *version) continue;
            if (auto ok = applyOne(connection, migration); !ok) {
                return std::unexpected(DbError{
                    ok.error().code, "migration " + std::to_string(migration.number) + " (" +
                                         std::string(migration.name) + ") failed: " + ok.error().message});
            }
            ++applied;
        }
        return applied;
    });
}

}  // namespace parlune::service::db
