/*
 * Turns sign-up data into a stored user in stages: checking and normalising the fields, looking up
 * whether the name and address are free, and writing the record. createUser chains the first and
 * last stages with the hashing between them and skips the lookup, so there a taken name shows up
 * only when the store refuses the record. Each stage returns the first error it meets as an API
 * error.
 */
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

    // Copied rather than moved, because the user name itself still goes into the result below.
    std::string displayName = *username;
    // A display name of blanks counts as absent: "   " trims to nothing and the user name is kept,
    // while " Ada " is passed on untrimmed for validateDisplayName to judge.
    if (account.displayName && !http::trimWhitespace(*account.displayName).empty()) {
        auto valid = users::validateDisplayName(*account.displayName);
        if (!valid) return std::unexpected(valid.error());
        displayName = std::move(*valid);
    }
    return CheckedAccount{std::move(*username), std::move(*email), std::move(displayName)};
}

std::expected<void, http::ApiError> checkNamesAreFree(users::UserRepository& repository,
                                                      const CheckedAccount& account) {
    auto byName = repository.findByUsername(account.username);
    // Two questions are asked of each lookup: whether it ran at all, and then whether it found
    // somebody. The name comes first, so when both are taken the answer names the user name.
    if (!byName) return std::unexpected(db::apiFailure("auth", byName.error()));
    if (*byName) return std::unexpected(usernameTaken());
    auto byEmail = repository.findByEmail(account.email);
    if (!byEmail) return std::unexpected(db::apiFailure("auth", byEmail.error()));
    if (*byEmail) return std::unexpected(emailTaken());
    return {};
}

std::expected<users::UserRecord, http::ApiError> storeAccount(
    users::UserRepository& repository, CheckedAccount account, std::string passwordHash, bool isPlatformAdmin,
    std::span<const users::LegalAcceptance> accepted, std::string_view now) {
    auto created = repository.create(
        users::NewUser{std::move(account.username), std::move(account.email), std::move(account.displayName),
                       std::move(passwordHash), isPlatformAdmin},
        accepted, now);
    if (created) return std::move(*created);
    // Another sign-up may have taken the name since checkNamesAreFree looked, so the store's
    // refusal is mapped to the same two errors that check gives.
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
    auto checked = checkAccount(account);
    if (!checked) return std::unexpected(checked.error());
    // The password is read from the original input because CheckedAccount does not carry it.
    // Hashing waits until the fields have passed, so invalid input costs none.
    auto hash = PasswordHasher(cost).hash(account.password);
    if (!hash) return std::unexpected(http::ApiError::internal());  // out of memory for the hash
    users::SqliteUserRepository repository(database);
    return storeAccount(repository, std::move(*checked), std::move(*hash), account.isPlatformAdmin, {},
                        http::formatIsoTime(std::chrono::system_clock::now()));
}

}  // namespace parlune::service::auth
