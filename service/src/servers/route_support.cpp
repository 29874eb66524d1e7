#include "servers/route_support.h"

#include <string>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "servers/error_codes.h"

namespace parlune::service::servers {

std::int64_t callerId(const http::Request& request) {
    return http::idFromString(request.userId().value_or("")).value_or(0);
}

http::ApiError serverNotFound() {
    return {boost::beast::http::status::not_found,
            std::string(error_code::kServerNotFound),
            "The server was not found.",
            {}};
}

http::ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("servers", error);
}

}  // namespace parlune::service::servers
