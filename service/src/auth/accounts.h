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

// Checks the account as checkAccount does, hashes the password and stores the account with its legal
// acceptances. Further errors: auth.username_taken, auth.email_taken, or an internal error.
std::expected<users::UserRecord, http::ApiError> createAccount(
    users::UserRepository& repository, const PasswordHasher& hasher, const NewAccount& account,
    std::span<const users::LegalAcceptance> accepted, std::string_view now);

// Creates a user straight in the database, with no agreements recorded: for seeding demo data. The
// hash cost defaults to the one the service signs in with.
std::expected<users::UserRecord, http::ApiError> createUser(
    db::Database& database, const NewAccount& account,
    PasswordHashCost cost = PasswordHashCost::interactive());

}  // namespace parlune::service::auth
