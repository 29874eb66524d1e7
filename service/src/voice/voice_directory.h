#pragma once

// What the voice domain reads of other domains' records: the people it seats, a member's timeout, the
// members of a conversation. SQL lives in the SQLite implementation only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_error.h"
#include "users/person.h"

namespace parlune::service::voice {

class VoiceDirectory {
  public:
    virtual ~VoiceDirectory() = default;

    virtual std::expected<std::optional<users::Person>, db::DbError> person(std::int64_t userId) = 0;
    // The end of the member's timeout in the server as stored (ISO-8601), when one was ever set.
    virtual std::expected<std::optional<std::string>, db::DbError> timedOutUntil(std::int64_t serverId,
                                                                                 std::int64_t userId) = 0;
    virtual std::expected<std::vector<std::int64_t>, db::DbError> conversationMembers(
        std::int64_t conversationId) = 0;
};

std::unique_ptr<VoiceDirectory> makeSqliteVoiceDirectory(db::Database& database);

}  // namespace parlune::service::voice
