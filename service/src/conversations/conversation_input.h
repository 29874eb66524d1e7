#pragma once

// The members of the request bodies that create and change conversations.

#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.h"

namespace parlune::service::conversations {

// A group holds at most this many members, its owner included.
inline constexpr std::size_t kMaxGroupMembers = 10;
inline constexpr std::size_t kMaxGroupNameLength = 64;

// The user ids listed in `field`, each once, in the order given, without the caller. A missing list, or
// anything in it that is not a user id, is a validation error.
std::expected<std::vector<std::int64_t>, http::ApiError> readUserIds(const boost::json::object& body,
                                                                     std::string_view field,
                                                                     std::int64_t callerId);

// A group's `name`, trimmed, 1 to 64 characters. When optional, an absent or blank name is none.
std::expected<std::string, http::ApiError> readGroupName(const boost::json::object& body);
std::expected<std::optional<std::string>, http::ApiError> readOptionalGroupName(
    const boost::json::object& body);

// The validation error for a list that, once the caller and the members are left out, adds nobody.
http::ApiError nobodyToAdd(std::string_view field);
// The validation error for a group that would grow past kMaxGroupMembers.
http::ApiError groupTooLarge(std::string_view field);

}  // namespace parlune::service::conversations
