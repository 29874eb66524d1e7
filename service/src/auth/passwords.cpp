/*
 * Checks the form of new passwords and turns them into Argon2id strings through libsodium. hash()
 * writes salt and cost into its result, so verify() needs nothing but that string and the
 * password. needsRehash() compares the stored cost with the hasher's own.
 */
#include "auth/passwords.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

#include "auth/error_codes.h"
#include "auth/sodium_init.h"
#include "http/text.h"

namespace parlune::service::auth {

std::expected<void, std::string_view> validatePassword(std::string_view password) {
    // The byte limit comes first, so an oversized input is refused before its characters are
    // counted.
    if (password.size() > kMaximumPasswordBytes) return std::unexpected(error_code::kCredentialRequired);
    const auto length = http::utf16Length(password);
    if (!length || *length < kMinimumPasswordLength) return std::unexpected(error_code::kCredentialRequired);
    return {};
}

PasswordHashCost PasswordHashCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordHashCost cost) : cost_(cost) {}

std::expected<std::string, PasswordHashError> PasswordHasher::hash(std::string_view password) const {
    if (!ensureSodium()) std::abort();  // no entropy source: no salt can be drawn
    if (password.size() > crypto_pwhash_PASSWD_MAX)
        return std::unexpected(PasswordHashError::PasswordTooLong);
    std::array<char, crypto_pwhash_STRBYTES> out{};
    // libsodium draws a fresh salt on each call, so equal passwords give different strings.
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::unexpected(PasswordHashError::OutOfMemory);
    }
    return std::string(out.data());
}

bool PasswordHasher::verify(std::string_view storedHash, std::string_view password) const {
    if (!ensureSodium()) return false;
    // libsodium reads the stored hash as a C string.
    const std::string terminated(storedHash);
    // The buffer size includes the terminator, so a valid hash is shorter than it. With an
    // embedded zero, libsodium would read just the part before it.
    if (terminated.size() >= crypto_pwhash_STRBYTES || terminated.find('\0') != std::string::npos)
        return false;
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view storedHash) const {
    const std::string terminated(storedHash);
    if (terminated.find('\0') != std::string::npos) return true;
    // The result is also nonzero for a string libsodium cannot parse, which then counts as needing
    // a new hash.
    return crypto_pwhash_str_needs_rehash(terminated.c_str(), cost_.opsLimit, cost_.memLimit) != 0;
}

}  // namespace parlune::service::auth
