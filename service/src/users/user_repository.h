#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "users/user_record.h"

namespace parlune::service::users {

struct CreateUserFailure {
    enum class Reason { UsernameTaken, EmailTaken, Storage };
    Reason reason = Reason::Storage;
    db::DbError error;  // for Storage
};

// The accounts table and what hangs off one account alone (its legal acceptances).
class UserRepository {
  public:
    virtual ~UserRepository() = default;

    // Creates the account together with its acceptances, all or nothing.
    virtual std::expected<UserRecord, CreateUserFailure> create(const NewUser& user,
                                                                std::span<const LegalAcceptance> accepted,
                                                                std::string_view now) = 0;

    virtual std::expected<std::optional<UserRecord>, db::DbError> findById(std::int64_t id) = 0;
    // `username` and `email` normalised.
    virtual std::expected<std::optional<UserRecord>, db::DbError> findByUsername(
        std::string_view username) = 0;
    virtual std::expected<std::optional<UserRecord>, db::DbError> findByEmail(std::string_view email) = 0;

    // The updated account, or nothing when it does not exist. All changes apply together.
    virtual std::expected<std::optional<UserRecord>, db::DbError> updateProfile(
        std::int64_t id, const ProfileChanges& changes) = 0;
    virtual std::expected<void, db::DbError> setPasswordHash(std::int64_t id, std::string_view hash) = 0;
    // Sets (or, with nothing, clears) the avatar and answers the object key it replaced, if any.
    virtual std::expected<std::optional<std::string>, db::DbError> replaceAvatar(
        std::int64_t id, const std::optional<std::string>& url,
        const std::optional<std::string>& objectKey) = 0;
    // Bans (with the time of the ban) or lifts the ban (nothing).
    virtual std::expected<void, db::DbError> setPlatformBan(std::int64_t id,
                                                            const std::optional<std::string>& bannedAt) = 0;

    virtual std::expected<std::vector<LegalAcceptance>, db::DbError> legalAcceptances(std::int64_t id) = 0;
};

}  // namespace parlune::service::users
