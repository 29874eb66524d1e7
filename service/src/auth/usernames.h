#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace parlune::service::auth {

inline constexpr std::size_t kMinimumUsernameLength = 3;
inline constexpr std::size_t kMaximumUsernameLength = 32;
inline constexpr std::size_t kMaximumEmailLength = 254;

// User names are stored and compared in lower case; the client lower-cases as the user types, and the
// service does the same for callers that did not.
std::string normalizeUsername(std::string_view username);

// The normalised name when it is 3 to 32 characters of lower-case ASCII letters and digits with single
// '.', '_' or '-' between them, else auth.username_invalid.
std::expected<std::string, std::string_view> validateUsername(std::string_view username);

// Surrounding blanks dropped and ASCII letters lower-cased, so one address cannot sign up twice.
std::string normalizeEmail(std::string_view email);

// The normalised address when it has the shape local@domain.tld, else auth.email_invalid.
std::expected<std::string, std::string_view> validateEmail(std::string_view email);

// A login identifier names an e-mail address when it contains '@' (user names never do).
bool identifierIsEmail(std::string_view identifier);

}  // namespace parlune::service::auth
