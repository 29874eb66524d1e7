#pragma once

// Creating accounts: the one path shared by registration and by tools that make users directly (the
// demo seed), so both apply the same rules.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "auth/passwords.h"
#include "db/database.h"
#include "http/api_error.h"
#include "users/user_record.h"
#include "users/user_repository.h"

namespace parlune::service::auth {

struct NewAccount {
    std::string username;  // any case; stored lower-cased
    std::string email;
    std::string password;
    std::optional<std::string> displayName;  // trimmed; the user name when absent or blank
    bool isPlatformAdmin = false;
};

// The account's user name and e-mail address normalised and its display name settled.
struct CheckedAccount {
    std::string username;
    std::string email;
    std::string displayName;
};

// Checks the user name, e-mail address, password and display name. Errors: auth.username_invalid,
// auth.email_invalid, auth.credential_required, common.validation_failed (displayName).
std::expected<CheckedAccount, http::ApiError> checkAccount(const NewAccount& account);

// auth.username_taken or auth.email_taken when another account holds the name or the address. Asked
// before the password is hashed, so that a repeated sign-up costs no hashing; storeAccount asks the
// store again.
std::expected<void, http::ApiError> checkNamesAreFree(users::UserRepository& repository,
                                                      const CheckedAccount& account);

// Stores a checked account with its password hash and legal acceptances. Errors: auth.username_taken,
// auth.email_taken, or an internal error.
std::expected<users::UserRecord, http::ApiError> storeAccount(
    users::UserRepository& repository, CheckedAccount account, std::string passwordHash, bool isPlatformAdmin,
    std::span<const users::LegalAcceptance> accepted, std::string_view now);

// Creates a user straight in the database, with no agreements recorded: for seeding demo data. The
// hash cost defaults to the one the service signs in with.
std::expected<users::UserRecord, http::ApiError> createUser(
    db::Database& database, const NewAccount& account,
    PasswordHashCost cost = PasswordHashCost::interactive());

}  // namespace parlune::service::auth
