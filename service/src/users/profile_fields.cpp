/*
 * Checks the texts users write about themselves and turns a profile update into a set of changes.
 * One helper trims and measures the texts, a second adds the rules for texts that can be cleared,
 * and the parser applies them member by member. It stops at the first bad member, so a caller gets
 * either a complete set of changes or one error.
 */
#include "users/profile_fields.h"

#include "http/json_util.h"
#include "http/text.h"

namespace parlune::service::users {
namespace {

// An optional text that a flag can also clear. Both at once contradict each other and are refused.
std::expected<std::optional<std::optional<std::string>>, http::ApiError> clearableText(
    const boost::json::object& body, std::string_view field, std::string_view clearField,
    std::size_t maxLength) {
    auto text = http::optionalString(body, field);
    if (!text) return std::unexpected(text.error());
    auto clear = http::optionalBool(body, clearField);
    if (!clear) return std::unexpected(clear.error());
    // A missing flag counts as false.
    const bool clearing = clear->value_or(false);
    // A blank text beside the flag is accepted, since blank means clear as well: "  " with the
    // flag set clears, "hi" with it is refused.
    if (clearing && *text && !http::trimWhitespace(**text).empty()) {
        return std::unexpected(http::ApiError::validation(
            clearField, "\"" + std::string(clearField) + "\" cannot be combined with a new \"" +
                            std::string(field) + "\"."));
    }
    // The nested optional tells three cases apart. Outer empty means the member was not sent and
    // the value stays; outer set with inner empty means clear it; both set means store this text.
    if (clearing) return std::optional<std::optional<std::string>>{std::optional<std::string>{}};
    if (!*text) return std::optional<std::optional<std::string>>{};
    auto trimmed = trimmedText(field, **text, maxLength);
    if (!trimmed) return std::unexpected(trimmed.error());
    // Tested after trimming, so a text of spaces clears the value instead of being stored as an
    // empty string.
    if (trimmed->empty()) return std::optional<std::optional<std::string>>{std::optional<std::string>{}};
    return std::optional<std::optional<std::string>>{std::move(*trimmed)};
}

}  // namespace

std::expected<std::string, http::ApiError> trimmedText(std::string_view field, std::string_view text,
                                                       std::size_t maxLength) {
    const std::string_view trimmed = http::trimWhitespace(text);
    // Counts UTF-16 code units, not bytes or visible characters: "é" counts 1 and an emoji such as
    // 😀 counts 2, so 32 of those fill a display name of 64. No length comes back when the bytes
    // are not valid UTF-8.
    const auto length = http::utf16Length(trimmed);
    if (!length) return std::unexpected(http::ApiError::validation(field, "The text is not valid UTF-8."));
    // SQLite's text functions end a text at its first NUL, so a stored note's length check would
    // miscount it (a lone NUL counts as empty and fails the insert).
    if (trimmed.contains('\0'))
        return std::unexpected(
            http::ApiError::validation(field, "The text must not contain NUL characters."));
    // Measured on the trimmed text, so surrounding spaces do not count. A text of exactly
    // maxLength passes.
    if (*length > maxLength) {
        auto error = http::ApiError::validation(field, "\"" + std::string(field) + "\" must be at most " +
                                                           std::to_string(maxLength) + " characters long.");
        // Gives the client the limit as a number, so it need not read it out of the message.
        error.metadata["maxLength"] = maxLength;
        return std::unexpected(std::move(error));
    }
    return std::string(trimmed);
}

std::expected<std::string, http::ApiError> validateDisplayName(std::string_view text) {
    auto name = trimmedText("displayName", text, kMaxDisplayNameLength);
    // A failed result skips this test and is returned below with its own error. Unlike aboutMe and
    // pronouns, a display name cannot be cleared, so blank is an error.
    if (name && name->empty())
        return std::unexpected(
            http::ApiError::validation("displayName", "The display name must not be empty."));
    return name;
}

std::expected<ProfileChanges, http::ApiError> parseProfileChanges(const boost::json::object& body) {
    ProfileChanges changes;
    auto displayName = http::optionalString(body, "displayName");
    if (!displayName) return std::unexpected(displayName.error());
    // A member that was not sent leaves its change empty, which is how the update tells "keep"
    // from a new value.
    if (*displayName) {
        auto valid = validateDisplayName(**displayName);
        if (!valid) return std::unexpected(valid.error());
        changes.displayName = std::move(*valid);
    }

    auto aboutMe = clearableText(body, "aboutMe", "clearAboutMe", kMaxAboutMeLength);
    if (!aboutMe) return std::unexpected(aboutMe.error());
    changes.aboutMe = std::move(*aboutMe);
    auto pronouns = clearableText(body, "pronouns", "clearPronouns", kMaxPronounsLength);
    if (!pronouns) return std::unexpected(pronouns.error());
    changes.pronouns = std::move(*pronouns);

    auto allowDirectMessages = http::optionalBool(body, "allowDirectMessagesFromNonFriends");
    if (!allowDirectMessages) return std::unexpected(allowDirectMessages.error());
    // Copied as an optional, so an explicit false stays different from a member that was not sent.
    changes.allowDirectMessagesFromNonFriends = *allowDirectMessages;

    auto status = http::optionalString(body, "status");
    if (!status) return std::unexpected(status.error());
    if (*status) {
        // The accepted value is stored as the user's preference; what others see is worked out
        // from it elsewhere by effectivePresence().
        if (!isPresence(**status)) {
            return std::unexpected(
                http::ApiError::validation("status", "\"status\" must be online, idle, dnd or offline."));
        }
        changes.presencePreference = std::move(**status);
    }
    return changes;
}

}  // namespace parlune::service::users
