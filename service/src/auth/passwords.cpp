#include "auth/passwords.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <optional>

#include "auth/error_codes.h"
#include "auth/sodium_init.h"

namespace parlune::service::auth {
namespace {

// Length in UTF-16 code units, or nothing when the text is not valid UTF-8.
std::optional<std::size_t> utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0U) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1FU;
        } else if ((lead & 0xF0U) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0FU;
        } else if ((lead & 0xF8U) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07U;
        } else {
            return std::nullopt;
        }
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80) return std::nullopt;
            codePoint = (codePoint << 6U) | (next & 0x3FU);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::array<char32_t, 4> kSmallest{0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return std::nullopt;
        }
        units += codePoint >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

}  // namespace

std::expected<void, std::string_view> validatePassword(std::string_view password) {
    if (password.size() > kMaximumPasswordBytes) return std::unexpected(error_code::kCredentialRequired);
    const auto length = utf16Length(password);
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
    if (terminated.size() >= crypto_pwhash_STRBYTES || terminated.find('\0') != std::string::npos)
        return false;
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view storedHash) const {
    const std::string terminated(storedHash);
    if (terminated.find('\0') != std::string::npos) return true;
    return crypto_pwhash_str_needs_rehash(terminated.c_str(), cost_.opsLimit, cost_.memLimit) != 0;
}

}  // namespace parlune::service::auth
