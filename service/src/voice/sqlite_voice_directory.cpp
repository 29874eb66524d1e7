/*
 * Answers the voice domain's lookups of people, timeouts and conversation members from SQLite.
 * Each method takes a database lease for its own duration, prepares one statement, binds the ids
 * and collects the rows. A failure to prepare or to collect comes back as the error value, while a
 * missing row is a normal, empty result.
 */
#include "db/statement.h"
#include "voice/voice_directory.h"

namespace parlune::service::voice {
namespace {

class SqliteVoiceDirectory final : public VoiceDirectory {
  public:
    explicit SqliteVoiceDirectory(db::Database& database) : database_(database) {}

    std::expected<std::optional<users::Person>, db::DbError> person(std::int64_t userId) override {
        auto lease = database_.lease();
        // The person columns must stay first in the select list, because readPerson starts reading
        // at column 0.
        auto row = lease->prepare("SELECT " + users::personColumns("u") + " FROM users u WHERE u.id = ?1");
        if (!row) return std::unexpected(row.error());
        auto found =
            row->bind(1, userId).collect([](const db::Statement& s) { return users::readPerson(s, 0); });
        if (!found) return std::unexpected(found.error());
        if (found->empty()) return std::nullopt;
        return std::move(found->front());
    }

    // An empty optional covers two cases: the user has no membership row in that server, or the
    // row holds NULL.
    std::expected<std::optional<std::string>, db::DbError> timedOutUntil(std::int64_t serverId,
                                                                         std::int64_t userId) override {
        auto lease = database_.lease();
        auto row = lease->prepare(
            "SELECT timed_out_until FROM server_members WHERE server_id = ?1 AND user_id = ?2");
        if (!row) return std::unexpected(row.error());
        auto found = row->bind(1, serverId).bind(2, userId).collect([](const db::Statement& s) {
            return s.columnOptionalText(0);
        });
        if (!found) return std::unexpected(found.error());
        if (found->empty()) return std::nullopt;
        // The row value is itself an optional string, so a NULL column passes through as empty
        // without a check of its own.
        return std::move(found->front());
    }

    std::expected<std::vector<std::int64_t>, db::DbError> conversationMembers(
        std::int64_t conversationId) override {
        auto lease = database_.lease();
        auto rows = lease->prepare(
            "SELECT user_id FROM conversation_members WHERE conversation_id = ?1 ORDER BY user_id");
        if (!rows) return std::unexpected(rows.error());
        // No rows give an empty vector, not an error.
        return rows->bind(1, conversationId).collect([](const db::Statement& s) { return s.columnInt64(0); });
    }

  private:
    // Borrowed: the database must outlive this directory.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<VoiceDirectory> makeSqliteVoiceDirectory(db::Database& database) {
    return std::make_unique<SqliteVoiceDirectory>(database);
}

}  // namespace parlune::service::voice
