#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "db/db_error.h"

namespace parlune::service::auth {

// One-time codes that hand a signed-in session to another client (web to desktop). Only the hash of a
// code is stored. Times are ISO-8601 texts of one fixed form, so they compare as text.
class HandoffCodeRepository {
  public:
    virtual ~HandoffCodeRepository() = default;

    virtual std::expected<void, db::DbError> create(std::string_view codeHash, std::int64_t userId,
                                                    std::string_view now, std::string_view expiresAt) = 0;
    // Uses the code up and answers its user, when it exists, is unused and has not expired at `now`.
    // Of two calls racing on one code only one gets the user.
    virtual std::expected<std::optional<std::int64_t>, db::DbError> consume(std::string_view codeHash,
                                                                            std::string_view now) = 0;
};

}  // namespace parlune::service::auth
