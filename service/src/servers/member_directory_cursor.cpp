/*
 * Turns a directory position into base64url text and back, so a page request can resume after a
 * given member. The user id stands before the label because a label may itself contain colons.
 */
#include "servers/member_directory_cursor.h"

#include <charconv>

#include "auth/tokens.h"

namespace parlune::service::servers {
namespace {

// Versioned, so the form can change without old cursors being misread.
constexpr std::string_view kPrefix = "m1:";

}  // namespace

std::string encodeDirectoryCursor(const DirectoryPosition& position) {
    return auth::base64UrlEncode(std::string(kPrefix) + std::to_string(position.userId) + ":" +
                                 position.label);
}

std::optional<DirectoryPosition> decodeDirectoryCursor(std::string_view cursor) {
    const auto bytes = auth::base64UrlDecode(cursor);
    if (!bytes) return std::nullopt;
    const std::string text(bytes->begin(), bytes->end());
    if (!text.starts_with(kPrefix)) return std::nullopt;
    // The search starts after the prefix and stops at the first colon: "m1:42:Ann:B" yields id 42
    // and label "Ann:B".
    const auto separator = text.find(':', kPrefix.size());
    if (separator == std::string::npos) return std::nullopt;
    DirectoryPosition position;
    const char* first = text.data() + kPrefix.size();
    const char* last = text.data() + separator;
    const auto [end, error] = std::from_chars(first, last, position.userId);
    // Requiring end == last rejects trailing characters, so "42x" is not read as 42.
    if (error != std::errc{} || end != last || position.userId <= 0) return std::nullopt;
    position.label = text.substr(separator + 1);
    return position;
}

}  // namespace parlune::service::servers
