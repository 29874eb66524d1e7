#include "auth/accounts.h"

#include <chrono>

#include "auth/auth_errors.h"
#include "auth/usernames.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "http/text.h"
#include "users/profile_fields.h"
#include "users/sqlite_user_repository.h"

namespace parlune::service::auth {

std::expected<CheckedAccount, http::ApiError> checkAccount(const NewAccount& account) {
    auto username = validateUsername(account.username);
    if (!username) return std::unexpected(fromValidationCode(username.error()));
    auto email = validateEmail(account.email);
    if (!email) return std::unexpected(fromValidationCode(email.error()));
    if (auto ok = validatePassword(account.password); !ok)
        return std::unexpected(fromValidationCode(ok.error()));

    std::string displayName = *username;
    if (account.displayName && !http::trimWhitespace(*account.displayName).empty()) {
        auto valid = users::validateDisplayName(*account.displayName);
        if (!valid) return std::unexpected(valid.error());
        displayName = std::move(*valid);
    }
    return CheckedAccount{std::move(*username), std::move(*email), std::move(displayName)};
}

std::expected<users::UserRecord, http::ApiError> createAccount(
    users::UserRepository& repository, const PasswordHasher& hasher, const NewAccount& account,
    std::span<const users::LegalAcceptance> accepted, std::string_view now) {
    auto checked = checkAccount(account);
    if (!checked) return std::unexpected(checked.error());
    auto hash = hasher.hash(account.password);
    if (!hash) return std::unexpected(http::ApiError::internal());  // out of memory for the hash

    auto created = repository.create(
        users::NewUser{std::move(checked->username), std::move(checked->email),
                       std::move(checked->displayName), std::move(*hash), account.isPlatformAdmin},
        accepted, now);
    if (created) return std::move(*created);
    switch (created.error().reason) {
        case users::CreateUserFailure::Reason::UsernameTaken:
            return std::unexpected(usernameTaken());
        case users::CreateUserFailure::Reason::EmailTaken:
            return std::unexpected(emailTaken());
        case users::CreateUserFailure::Reason::Storage:
            break;
    }
    return std::unexpected(db::apiFailure("auth", created.error().error));
}

std::expected<users::UserRecord, http::ApiError> createUser(db::Database& database, const NewAccount& account,
                                                            PasswordHashCost cost) {
    users::SqliteUserRepository repository(database);
    return createAccount(repository, PasswordHasher(cost), account, {},
                         http::formatIsoTime(std::chrono::system_clock::now()));
}

}  // namespace parlune::service::auth
