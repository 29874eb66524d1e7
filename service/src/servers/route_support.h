#pragma once

// What every server route shares: who is asking, and the answers for a missing server and for storage
// failures.

#include <cstdint>

#include "db/db_error.h"
#include "http/api_error.h"
#include "http/request.h"

namespace parlune::service::servers {

// The signed-in user; the router only runs these handlers for authenticated requests.
std::int64_t callerId(const http::Request& request);

// Servers a user is not in answer as if they did not exist, so ids cannot be probed.
http::ApiError serverNotFound();

http::ApiError storageFailed(const db::DbError& error);

}  // namespace parlune::service::servers
