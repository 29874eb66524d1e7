/*
 * Keeps notes in the user_notes table, with at most one row for each pair of author and target.
 * Reading and saving both borrow a connection from database_, run one statement on it and hand a
 * database error back to the caller. An empty note is not stored: saving empty text deletes the
 * row, so a later find answers nothing.
 */
#include "users/sqlite_note_repository.h"

namespace parlune::service::users {

std::expected<std::optional<std::string>, db::DbError> SqliteNoteRepository::find(std::int64_t authorId,
                                                                                  std::int64_t targetId) {
    return database_.withConnection(
        [&](db::Connection& connection) -> std::expected<std::optional<std::string>, db::DbError> {
            auto query =
                connection.prepare("SELECT content FROM user_notes WHERE author_id = ?1 AND target_id = ?2");
            if (!query) return std::unexpected(query.error());
            query->bind(1, authorId).bind(2, targetId);
            auto row = query->step();
            if (!row) return std::unexpected(row.error());
            // No row is a normal answer, an empty optional, and stays distinct from a database
            // error.
            if (!*row) return std::optional<std::string>{};
            return query->columnText(0);
        });
}

std::expected<void, db::DbError> SqliteNoteRepository::save(std::int64_t authorId, std::int64_t targetId,
                                                            std::string_view content, std::string_view now) {
    return database_.withConnection([&](db::Connection& connection) -> std::expected<void, db::DbError> {
        // Deleting a note that does not exist matches no row and is no error.
        if (content.empty()) {
            auto remove =
                connection.prepare("DELETE FROM user_notes WHERE author_id = ?1 AND target_id = ?2");
            if (!remove) return std::unexpected(remove.error());
            return remove->bind(1, authorId).bind(2, targetId).run();
        }
        // The conflict clause needs a unique key over author_id and target_id; a second save for
        // the same pair overwrites both content and updated_at.
        auto upsert = connection.prepare(
            "INSERT INTO user_notes (author_id, target_id, content, updated_at) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT (author_id, target_id) DO UPDATE SET content = excluded.content,"
            " updated_at = excluded.updated_at");
        if (!upsert) return std::unexpected(upsert.error());
        return upsert->bind(1, authorId).bind(2, targetId).bind(3, content).bind(4, now).run();
    });
}

}  // namespace parlune::service::users
