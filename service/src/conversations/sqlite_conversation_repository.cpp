/*
 * Keeps direct and group conversations and their members in SQLite. Loading conversations reads
 * their rows first, then fills in members and newest messages with one extra query each, so a list
 * of any length costs three queries. Writes that touch more than one table run in a transaction
 * and undo themselves on an early return. Direct conversations are found by a key made from the
 * two user ids, groups by their id alone. Times come from the caller as text.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "conversations/conversation_message_rows.h"
#include "conversations/conversation_repository.h"
#include "db/connection.h"
#include "db/statement.h"

namespace parlune::service::conversations {
namespace {

// readConversation() reads these columns by position, so the two change together; the callers
// append their own join and condition.
constexpr std::string_view kConversationColumns =
    "SELECT c.id, c.type, c.name, c.last_message_at, c.updated_at FROM conversations c";

// Members of the conversations chosen by `scope` (a condition on m.conversation_id using ?1).
std::string membersSql(std::string_view scope) {
    // The owner flag sits in column 6, where fillMembers() reads it, which holds only while
    // personColumns() yields five columns. IS instead of = makes a group without an owner answer
    // false rather than NULL. People who joined at the same time are ordered by id: an owner 9 who
    // creates a group with 4 and 7 comes last.
    return "SELECT m.conversation_id, " + users::personColumns("o") +
           ", c.type = 'group' AND c.owner_id IS o.id"
           " FROM conversation_members m"
           " JOIN conversations c ON c.id = m.conversation_id"
           " JOIN users o ON o.id = m.user_id WHERE " +
           std::string(scope) + " ORDER BY m.conversation_id, m.joined_at, o.id";
}

// Leaves the member list empty and the last message unset for fillMembers() and
// fillLastMessages(). Any type other than "group" reads as direct.
ConversationRow readConversation(const db::Statement& row) {
    return ConversationRow{row.columnInt64(0),
                           row.columnText(1) == "group" ? ConversationType::group : ConversationType::direct,
                           row.columnOptionalText(2),
                           {},
                           std::nullopt,
                           row.columnOptionalText(3),
                           row.columnText(4)};
}

// The newest live message of each conversation chosen by `scope` (a condition on c.id using ?1).
std::string lastMessagesSql(std::string_view scope) {
    // A conversation with no live message contributes NULL, which IN matches to nothing, so it
    // yields no row. With messages 3 and 5, where 5 is deleted, the inner select gives 3.
    return std::string(kSelectConversationMessages) +
           "WHERE m.id IN (SELECT (SELECT id FROM conversation_messages"
           " WHERE conversation_id = c.id AND deleted = 0 ORDER BY id DESC LIMIT 1)"
           " FROM conversations c WHERE " +
           std::string(scope) + ")";
}

// Smaller id first, so both sides get the same key: (7, 3) and (3, 7) both give "3:7".
std::string directKey(std::int64_t a, std::int64_t b) {
    return std::to_string(std::min(a, b)) + ':' + std::to_string(std::max(a, b));
}

class SqliteConversationRepository final : public ConversationRepository {
  public:
    explicit SqliteConversationRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<ConversationRow>, db::DbError> listForMember(std::int64_t userId) override {
        auto lease = database_.lease();
        // A conversation without messages ranks by its updated_at. Once it has one, a rename no
        // longer moves it, because that changes updated_at only. Equal times put the higher id
        // first.
        auto rows = lease->prepare(std::string(kConversationColumns) +
                                   " JOIN conversation_members mine ON mine.conversation_id = c.id"
                                   " WHERE mine.user_id = ?1"
                                   " ORDER BY coalesce(c.last_message_at, c.updated_at) DESC, c.id DESC");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, userId);
        auto conversations = rows->collect(readConversation);
        if (!conversations) return std::unexpected(conversations.error());
        // The scope picks conversations, not people: it takes the user's conversations and returns
        // all their members, the user included.
        auto filled =
            fillMembers(*lease,
                        membersSql("m.conversation_id IN (SELECT conversation_id FROM conversation_members"
                                   " WHERE user_id = ?1)"),
                        userId, *conversations);
        if (!filled) return std::unexpected(filled.error());
        auto last = fillLastMessages(
            *lease,
            lastMessagesSql("c.id IN (SELECT conversation_id FROM conversation_members WHERE user_id = ?1)"),
            userId, *conversations);
        if (!last) return std::unexpected(last.error());
        return conversations;
    }

    std::expected<std::optional<ConversationRow>, db::DbError> findForMember(std::int64_t conversationId,
                                                                             std::int64_t userId) override {
        auto lease = database_.lease();
        // Joining on the membership makes an unknown conversation and one the user is not in look
        // alike: both give nullopt.
        auto row = lease->prepare(std::string(kConversationColumns) +
                                  " JOIN conversation_members mine ON mine.conversation_id = c.id"
                                  " WHERE c.id = ?1 AND mine.user_id = ?2");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, conversationId).bind(2, userId).collect(readConversation);
        if (!found) return std::unexpected(found.error());
        if (found->empty()) return std::nullopt;
        auto filled = fillMembers(*lease, membersSql("m.conversation_id = ?1"), conversationId, *found);
        if (!filled) return std::unexpected(filled.error());
        auto last = fillLastMessages(*lease, lastMessagesSql("c.id = ?1"), conversationId, *found);
        if (!last) return std::unexpected(last.error());
        return std::move(found->front());
    }

    std::expected<bool, db::DbError> isMember(std::int64_t conversationId, std::int64_t userId) override {
        auto lease = database_.lease();
        auto row =
            lease->prepare("SELECT 1 FROM conversation_members WHERE conversation_id = ?1 AND user_id = ?2");
        if (!row) return std::unexpected(row.error());
        // The step result is the answer: a row means member, no row means not, and a storage error
        // passes through.
        return row->bind(1, conversationId).bind(2, userId).step();
    }

    std::expected<std::optional<std::int64_t>, db::DbError> findDirect(std::int64_t userId,
                                                                       std::int64_t otherId) override {
        auto lease = database_.lease();
        auto row = lease->prepare("SELECT id FROM conversations WHERE direct_key = ?1");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, directKey(userId, otherId)).step();
        if (!found) return std::unexpected(found.error());
        if (!*found) return std::nullopt;
        return row->columnInt64(0);
    }

    std::expected<std::int64_t, db::DbError> openDirect(std::int64_t userId, std::int64_t otherId,
                                                        const std::string& now) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        // Begun before the lookup: the transaction takes the write lock at once, so two
        // simultaneous calls for one pair cannot both find nothing and both insert.
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        const auto key = directKey(userId, otherId);
        auto existing = connection.prepare("SELECT id FROM conversations WHERE direct_key = ?1");
        if (!existing) return std::unexpected(existing.error());
        auto found = existing->bind(1, key).step();
        if (!found) return std::unexpected(found.error());
        // Nothing has been written yet, so leaving without a commit only rolls back an empty
        // transaction.
        if (*found) return existing->columnInt64(0);

        // A direct conversation has neither name nor owner; the key alone ties it to its pair.
        auto created = insertConversation(connection, "direct", std::nullopt, std::nullopt, key, now);
        if (!created) return std::unexpected(created.error());
        const std::int64_t members[] = {userId, otherId};
        if (auto ok = insertMembers(connection, *created, members, now); !ok)
            return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return created;
    }

    std::expected<std::int64_t, db::DbError> createGroup(std::int64_t ownerId,
                                                         std::span<const std::int64_t> memberIds,
                                                         const std::optional<std::string>& name,
                                                         const std::string& now) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        auto created = insertConversation(connection, "group", name, ownerId, std::nullopt, now);
        if (!created) return std::unexpected(created.error());
        // The owner becomes a member too. Repeated ids do no harm: owner 5 with members 7, 5, 7
        // stores 5 and 7, because insertMembers() skips rows that exist.
        std::vector<std::int64_t> members{ownerId};
        members.insert(members.end(), memberIds.begin(), memberIds.end());
        if (auto ok = insertMembers(connection, *created, members, now); !ok)
            return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return created;
    }

    std::expected<bool, db::DbError> addToGroup(std::int64_t conversationId,
                                                std::span<const std::int64_t> userIds,
                                                const std::optional<std::string>& name,
                                                std::size_t maxMembers, const std::string& now) override {
        auto lease = database_.lease();
        auto& connection = *lease;
        auto transaction = db::Transaction::begin(connection);
        if (!transaction) return std::unexpected(transaction.error());
        // Inserted first and counted afterwards, because some of the users may already be members.
        // With 9 members, a limit of 10 and two ids of which one is already in, the count is 10
        // and the call succeeds; adding the sizes would give 11 and refuse.
        if (auto ok = insertMembers(connection, conversationId, userIds, now); !ok)
            return std::unexpected(ok.error());
        auto count =
            connection.prepare("SELECT count(*) FROM conversation_members WHERE conversation_id = ?1");
        if (!count) return std::unexpected(count.error());
        if (auto row = count->bind(1, conversationId).step(); !row) return std::unexpected(row.error());
        // Dropping the transaction rolls the inserts back.
        if (std::cmp_greater(count->columnInt64(0), maxMembers)) return false;
        // No new name keeps the current one, as coalesce() falls through to it. updated_at moves
        // even when every user was already a member.
        auto touch = connection.prepare(
            "UPDATE conversations SET name = coalesce(?1, name), updated_at = ?2 WHERE id = ?3 AND type = "
            "'group'");
        if (!touch) return std::unexpected(touch.error());
        if (auto ok = touch->bind(1, name).bind(2, now).bind(3, conversationId).run(); !ok)
            return std::unexpected(ok.error());
        if (auto ok = transaction->commit(); !ok) return std::unexpected(ok.error());
        return true;
    }

    std::expected<void, db::DbError> rename(std::int64_t conversationId, const std::string& name,
                                            const std::string& now) override {
        auto lease = database_.lease();
        // An unknown id or a direct conversation matches no row, which still counts as success.
        auto update = lease->prepare(
            "UPDATE conversations SET name = ?1, updated_at = ?2 WHERE id = ?3 AND type = 'group'");
        if (!update) return std::unexpected(update.error());
        return update->bind(1, name).bind(2, now).bind(3, conversationId).run();
    }

  private:
    // Runs `sql` (the newest live message of several conversations) and gives each its message.
    static std::expected<void, db::DbError> fillLastMessages(db::Connection& connection,
                                                             const std::string& sql, std::int64_t scopeId,
                                                             std::vector<ConversationRow>& conversations) {
        auto rows = connection.prepare(sql);
        if (!rows) return std::unexpected(rows.error());
        auto messages = rows->bind(1, scopeId).collect(readConversationMessage);
        if (!messages) return std::unexpected(messages.error());
        // Points into the caller's vector, so the vector must not grow or shrink while the map is
        // in use.
        std::map<std::int64_t, ConversationRow*> byId;
        for (auto& conversation : conversations) byId[conversation.id] = &conversation;
        for (auto& message : *messages) {
            // Conversations and messages are separate reads, so a message of a conversation that
            // was not loaded is skipped. A conversation without a message keeps its unset value.
            if (const auto it = byId.find(message.conversationId); it != byId.end())
                it->second->lastMessage = std::move(message);
        }
        return {};
    }

    // Runs `sql` (members of several conversations, grouped by conversation) and puts each member into
    // its conversation.
    static std::expected<void, db::DbError> fillMembers(db::Connection& connection, const std::string& sql,
                                                        std::int64_t scopeId,
                                                        std::vector<ConversationRow>& conversations) {
        auto rows = connection.prepare(sql);
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, scopeId);
        std::map<std::int64_t, ConversationRow*> byId;
        for (auto& conversation : conversations) byId[conversation.id] = &conversation;
        // Reads row by row, as each row is split between the lookup id and the member; the first
        // step without a row ends the loop with success.
        while (true) {
            auto row = rows->step();
            if (!row) return std::unexpected(row.error());
            if (!*row) return {};
            const auto it = byId.find(rows->columnInt64(0));
            if (it == byId.end()) continue;
            it->second->members.push_back({users::readPerson(*rows, 1), rows->columnBool(6)});
        }
    }

    // Callers hold a transaction, since a conversation without members would show up in nobody's
    // list.
    static std::expected<std::int64_t, db::DbError> insertConversation(
        db::Connection& connection, std::string_view type, const std::optional<std::string>& name,
        const std::optional<std::int64_t>& ownerId, const std::optional<std::string>& directKey,
        const std::string& now) {
        // One time fills created_at and updated_at. last_message_at is left out and gets set by
        // the first message, which is why the list sorts with a fallback.
        auto insert = connection.prepare(
            "INSERT INTO conversations (type, name, owner_id, direct_key, created_at, updated_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?5)");
        if (!insert) return std::unexpected(insert.error());
        auto ok = insert->bind(1, type).bind(2, name).bind(3, ownerId).bind(4, directKey).bind(5, now).run();
        if (!ok) return std::unexpected(ok.error());
        return connection.lastInsertRowId();
    }

    static std::expected<void, db::DbError> insertMembers(db::Connection& connection,
                                                          std::int64_t conversationId,
                                                          std::span<const std::int64_t> userIds,
                                                          const std::string& now) {
        // Relies on a unique pair of conversation and user in the table: an existing member is
        // skipped and keeps the first joined_at. An empty list inserts nothing and succeeds.
        auto insert = connection.prepare(
            "INSERT INTO conversation_members (conversation_id, user_id, joined_at) VALUES (?1, ?2, ?3)"
            " ON CONFLICT DO NOTHING");
        if (!insert) return std::unexpected(insert.error());
        for (const auto userId : userIds) {
            if (auto ok = insert->bind(1, conversationId).bind(2, userId).bind(3, now).run(); !ok)
                return std::unexpected(ok.error());
            // The statement is prepared once for the loop, and SQLite takes new bindings only
            // after a reset.
            insert->reset();
        }
        return {};
    }

    // Borrowed, so the database must outlive the repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<ConversationRepository> makeSqliteConversationRepository(db::Database& database) {
    return std::make_unique<SqliteConversationRepository>(database);
}

}  // namespace parlune::service::conversations
