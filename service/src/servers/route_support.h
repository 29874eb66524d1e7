#pragma once

// What every server route shares: who is asking, and the answers for a missing server and for storage
// failures.

#include <boost/json/object.hpp>
#include <cstdint>
#include <expected>
#include <string>

#include "db/db_error.h"
#include "http/api_error.h"
#include "http/request.h"

namespace parlune::service::servers {

// Servers a user is not in answer as if they did not exist, so ids cannot be probed.
http::ApiError serverNotFound();

// The trimmed `name` of a create or rename body: required, at most 100 characters as the client counts
// them.
std::expected<std::string, http::ApiError> readServerName(const boost::json::object& body);

http::ApiError storageFailed(const db::DbError& error);

}  // namespace parlune::service::servers
