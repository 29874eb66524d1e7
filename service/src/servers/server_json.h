#pragma once

#include <boost/json/object.hpp>

#include "servers/server_repository.h"

namespace parlune::service::servers {

// The server record as its member `view` was made for sees it, with their server-wide permissions.
boost::json::object serverJson(const MemberView& view, std::int64_t userId);

}  // namespace parlune::service::servers
