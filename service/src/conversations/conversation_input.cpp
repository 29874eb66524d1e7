/*
 * Turns members of JSON request bodies into checked values. Each reader stops at the first problem
 * and returns it as an ApiError, so a caller gets either a usable value or the answer to send. The
 * group size is not checked while reading; groupTooLarge() only builds the error for a caller that
 * has counted.
 */
#include "conversations/conversation_input.h"

#include <algorithm>

#include "http/json_util.h"
#include "users/profile_fields.h"

namespace parlune::service::conversations {

// For caller 7, the list "7", "12", "12", "9" gives 12 and 9. The result can be empty, when the
// list is empty or names only the caller, and that is no error here; nobodyToAdd() is the answer
// for it.
std::expected<std::vector<std::int64_t>, http::ApiError> readUserIds(const boost::json::object& body,
                                                                     std::string_view field,
                                                                     std::int64_t callerId) {
    auto list = http::requireArray(body, field);
    if (!list) return std::unexpected(list.error());
    std::vector<std::int64_t> ids;
    for (const auto& entry : **list) {
        // Ids must be JSON strings: a bare number such as 12 fails the whole list.
        const auto id = entry.is_string() ? http::idFromString(entry.get_string()) : std::nullopt;
        if (!id) {
            return std::unexpected(
                http::ApiError::validation(field, "\"" + std::string(field) + "\" must list user ids."));
        }
        if (*id != callerId && std::ranges::find(ids, *id) == ids.end()) ids.push_back(*id);
    }
    return ids;
}

// Has three outcomes: an error, no name, or a name that is not empty after trimming.
std::expected<std::optional<std::string>, http::ApiError> readOptionalGroupName(
    const boost::json::object& body) {
    auto text = http::optionalString(body, "name");
    if (!text) return std::unexpected(text.error());
    if (!*text) return std::optional<std::string>{};
    auto name = users::trimmedText("name", **text, kMaxGroupNameLength);
    if (!name) return std::unexpected(name.error());
    if (name->empty()) return std::optional<std::string>{};
    return std::optional<std::string>(std::move(*name));
}

std::expected<std::string, http::ApiError> readGroupName(const boost::json::object& body) {
    auto text = http::requireString(body, "name");
    if (!text) return std::unexpected(text.error());
    auto name = users::trimmedText("name", *text, kMaxGroupNameLength);
    // An error from trimmedText() skips this test and is passed on by the return below.
    if (name && name->empty())
        return std::unexpected(http::ApiError::validation("name", "A group name must not be empty."));
    return name;
}

http::ApiError nobodyToAdd(std::string_view field) {
    return http::ApiError::validation(field,
                                      "Choose at least one person who is not in the conversation yet.");
}

http::ApiError groupTooLarge(std::string_view field) {
    auto error = http::ApiError::validation(
        field, "A group has at most " + std::to_string(kMaxGroupMembers) + " members, its owner included.");
    // Gives clients the limit as a number, so they need not take it from the text.
    error.metadata["maxMembers"] = kMaxGroupMembers;
    return error;
}

}  // namespace parlune::service::conversations
