#pragma once

// The bodies of the role and override routes, read and checked for shape. Whether the ids they name
// exist in the server is the routes' business.

#include <boost/json/object.hpp>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "http/api_error.h"
#include "servers/permissions.h"
#include "servers/role_repository.h"

namespace parlune::service::servers {

inline constexpr std::size_t kMaxRoleNameLength = 64;

// A PATCH of a role: `name` (trimmed, 1 to 64 characters), `colorHex` ("#RRGGBB", stored upper-case, or
// null), `permissions` (known names), `displaySeparately`, `mentionable`; absent fields stay. The
// built-in role keeps its name, colour and flags: only its permissions are read.
std::expected<RoleChanges, http::ApiError> readRoleChanges(const boost::json::object& body,
                                                           bool isSystemDefault);

// A list of ids in `field` (id strings), duplicates dropped, order kept.
std::expected<std::vector<std::int64_t>, http::ApiError> readIdList(const boost::json::object& body,
                                                                    std::string_view field);

// The `overrides` of a PUT: a target per rule (Everyone, a role or a member, at most one rule each),
// known names only, none both allowed and denied.
std::expected<std::vector<OverrideRule>, http::ApiError> readOverrideRules(const boost::json::object& body);

}  // namespace parlune::service::servers
