#pragma once

// What every server route shares: who is asking, and the answers for a missing server and for storage
// failures.

#include <boost/json/object.hpp>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "http/api_error.h"
#include "http/request.h"
#include "servers/member_permissions.h"

namespace parlune::service::servers {

// Servers a user is not in answer as if they did not exist, so ids cannot be probed.
http::ApiError serverNotFound();

// The trimmed `name` of a create or rename body: required, at most 100 characters as the client counts
// them.
std::expected<std::string, http::ApiError> readServerName(const boost::json::object& body);

http::ApiError storageFailed(const db::DbError& error);

// A member of the server with what they hold there; "server not found" to anyone else.
std::expected<MemberPermissions, http::ApiError> memberIn(const PermissionEvaluator& evaluator,
                                                          std::int64_t serverId, std::int64_t userId);
// The caller in the server of the path.
std::expected<MemberPermissions, http::ApiError> callerIn(const PermissionEvaluator& evaluator,
                                                          const http::Request& request);

// Refuses handing out permissions the actor does not hold, naming them in the metadata.
http::ApiError cannotGrant(const std::vector<std::string>& names, std::string message);

}  // namespace parlune::service::servers
