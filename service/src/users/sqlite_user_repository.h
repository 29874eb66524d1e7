/*
 * Declares the SQLite implementation of the account store. It caches nothing and goes to the
 * database on each call, so a returned UserRecord is a snapshot that later updates do not change.
 * The expected carries failures, while an empty optional inside it means that there was nothing to
 * answer.
 */
#pragma once

#include "db/database.h"
#include "users/user_repository.h"

namespace parlune::service::users {

class SqliteUserRepository final : public UserRepository {
  public:
    explicit SqliteUserRepository(db::Database& database) : database_(database) {}

    std::expected<UserRecord, CreateUserFailure> create(const NewUser& user,
                                                        std::span<const LegalAcceptance> accepted,
                                                        std::string_view now) override;
    std::expected<std::optional<UserRecord>, db::DbError> findById(std::int64_t id) override;
    std::expected<std::optional<UserRecord>, db::DbError> findByUsername(std::string_view username) override;
    std::expected<std::optional<UserRecord>, db::DbError> findByEmail(std::string_view email) override;
    std::expected<std::optional<UserRecord>, db::DbError> updateProfile(
        std::int64_t id, const ProfileChanges& changes) override;
    std::expected<void, db::DbError> setPasswordHash(std::int64_t id, std::string_view hash) override;
    // An empty answer also covers an unknown id and an avatar that had no object key.
    std::expected<std::optional<std::string>, db::DbError> replaceAvatar(
        std::int64_t id, const std::optional<std::string>& url,
        const std::optional<std::string>& objectKey) override;
    std::expected<void, db::DbError> setPlatformBan(std::int64_t id,
                                                    const std::optional<std::string>& bannedAt) override;
    std::expected<std::vector<LegalAcceptance>, db::DbError> legalAcceptances(std::int64_t id) override;

  private:
    // Not owned: the database must outlive this repository.
    db::Database& database_;
};

}  // namespace parlune::service::users
