/*
 * Brings user names and e-mail addresses into one canonical form and checks their shape. Both
 * validators normalise first, test the normalised text and return it, so callers should keep the
 * result and not their input. The character tests work on ASCII ranges and ignore the locale, so
 * bytes of UTF-8 letters are refused.
 */
#include "auth/usernames.h"

#include "auth/error_codes.h"

namespace parlune::service::auth {
namespace {

bool isLowerAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isAsciiAlnum(char c) {
    return isLowerAlnum(c) || (c >= 'A' && c <= 'Z');
}
bool isSeparator(char c) {
    return c == '.' || c == '_' || c == '-';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes outside A to Z pass through unchanged, so multi-byte text is not damaged.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// The characters a mail client accepts before the '@' without quoting.
bool isLocalPartChar(char c) {
    constexpr std::string_view kSpecials = ".!#$%&'*+/=?^_`{|}~-";
    return isAsciiAlnum(c) || kSpecials.find(c) != std::string_view::npos;
}

// Digits, letters and inner hyphens, 1 to 63 characters. The empty test must come first, since
// front() and back() need a character.
bool isDomainLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
        if (!isAsciiAlnum(c) && c != '-') return false;
    }
    return true;
}

}  // namespace

std::string normalizeUsername(std::string_view username) {
    return asciiLower(username);
}

std::expected<std::string, std::string_view> validateUsername(std::string_view username) {
    std::string name = normalizeUsername(username);
    if (name.size() < kMinimumUsernameLength || name.size() > kMaximumUsernameLength) {
        return std::unexpected(error_code::kUsernameInvalid);
    }
    if (!isLowerAlnum(name.front()) || !isLowerAlnum(name.back())) {
        return std::unexpected(error_code::kUsernameInvalid);
    }
    // Both ends are known to be letters or digits, so a separator has a neighbour and name[i + 1]
    // stays in range. "Bob_K" passes as "bob_k"; "bob__k" fails at index 3.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isLowerAlnum(c)) continue;
        // A separator is allowed only alone between two letters or digits.
        if (!isSeparator(c) || isSeparator(name[i + 1])) return std::unexpected(error_code::kUsernameInvalid);
    }
    return name;
}

std::string normalizeEmail(std::string_view email) {
    while (!email.empty() && isBlank(email.front())) email.remove_prefix(1);
    while (!email.empty() && isBlank(email.back())) email.remove_suffix(1);
    return asciiLower(email);
}

// The length limit applies after trimming, so surrounding blanks do not count. Exactly one '@' is
// accepted.
std::expected<std::string, std::string_view> validateEmail(std::string_view email) {
    std::string address = normalizeEmail(email);
    const std::size_t at = address.find('@');
    if (address.size() > kMaximumEmailLength || at == std::string::npos ||
        address.find('@', at + 1) != std::string::npos) {
        return std::unexpected(error_code::kEmailInvalid);
    }
    const std::string_view local = std::string_view(address).substr(0, at);
    std::string_view domain = std::string_view(address).substr(at + 1);
    if (local.empty() || local.size() > 64) return std::unexpected(error_code::kEmailInvalid);
    for (const char c : local) {
        if (!isLocalPartChar(c)) return std::unexpected(error_code::kEmailInvalid);
    }
    // At least two labels: a bare host name is no deliverable address.
    if (domain.find('.') == std::string_view::npos) return std::unexpected(error_code::kEmailInvalid);
    // Takes one label per round: "mail.example.com" is checked as "mail", "example", "com". On the
    // last, dot is npos and substr(0, npos) yields the remainder. A doubled or trailing dot leaves
    // an empty label, which is refused.
    while (true) {
        const std::size_t dot = domain.find('.');
        if (!isDomainLabel(domain.substr(0, dot))) return std::unexpected(error_code::kEmailInvalid);
        if (dot == std::string_view::npos) break;
        domain.remove_prefix(dot + 1);
    }
    return address;
}

bool identifierIsEmail(std::string_view identifier) {
    return identifier.find('@') != std::string_view::npos;
}

}  // namespace parlune::service::auth
