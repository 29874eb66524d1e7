#pragma once

#include <string_view>

#include "db/db_error.h"
#include "http/api_error.h"

namespace parlune::service::db {

// The 500 answered when storage fails under a request. The cause goes to the log, tagged with the area
// ("[auth]"), never to the client.
http::ApiError apiFailure(std::string_view area, const DbError& error);

}  // namespace parlune::service::db
