#include "servers/route_support.h"

#include <string>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "http/text.h"
#include "servers/error_codes.h"

namespace parlune::service::servers {

http::ApiError serverNotFound() {
    return {boost::beast::http::status::not_found,
            std::string(error_code::kServerNotFound),
            "The server was not found.",
            {}};
}

std::expected<std::string, http::ApiError> readServerName(const boost::json::object& body) {
    constexpr std::size_t kMaxServerNameLength = 100;
    auto name = http::requireString(body, "name");
    if (!name) return std::unexpected(name.error());
    std::string cleanName(http::trimWhitespace(*name));
    if (cleanName.empty()) {
        return std::unexpected(http::ApiError{boost::beast::http::status::bad_request,
                                              std::string(error_code::kServerNameRequired),
                                              "A server needs a name.",
                                              {{"field", "name"}}});
    }
    // Counted as the client counts characters (UTF-16 code units), not in bytes.
    if (http::utf16Length(cleanName).value_or(cleanName.size()) > kMaxServerNameLength)
        return std::unexpected(
            http::ApiError::validation("name", "A server name is at most 100 characters."));
    return cleanName;
}

http::ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("servers", error);
}

}  // namespace parlune::service::servers
