#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.h"

namespace parlune::service::users {

// Private notes: what one user wrote about another, readable by the writer alone.
class NoteRepository {
  public:
    virtual ~NoteRepository() = default;

    virtual std::expected<std::optional<std::string>, db::DbError> find(std::int64_t authorId,
                                                                        std::int64_t targetId) = 0;
    // Stores the note; an empty one removes it.
    virtual std::expected<void, db::DbError> save(std::int64_t authorId, std::int64_t targetId,
                                                  std::string_view content, std::string_view now) = 0;
};

}  // namespace parlune::service::users
