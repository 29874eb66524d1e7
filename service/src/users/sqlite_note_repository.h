/*
 * Declares the SQLite store for notes, which holds no state besides its database reference.
 */
#pragma once

#include "db/database.h"
#include "users/note_repository.h"

namespace parlune::service::users {

class SqliteNoteRepository final : public NoteRepository {
  public:
    explicit SqliteNoteRepository(db::Database& database) : database_(database) {}

    std::expected<std::optional<std::string>, db::DbError> find(std::int64_t authorId,
                                                                std::int64_t targetId) override;
    // Empty `content` removes the note, and `now` is not used then.
    std::expected<void, db::DbError> save(std::int64_t authorId, std::int64_t targetId,
                                          std::string_view content, std::string_view now) override;

  private:
    // Not owned: the database must outlive this repository.
    db::Database& database_;
};

}  // namespace parlune::service::users
