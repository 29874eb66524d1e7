/*
 * Helpers that turn ids, names and lookups into either a usable value or a finished ApiError,
 * which a handler can return as it is. callerIn parses the path and hands over to memberIn, which
 * tells a storage failure from a missing membership.
 */
#include "servers/route_support.h"

#include <boost/json/array.hpp>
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
    // Measured in UTF-16 code units: 50 emoji of two units each just fit, although they take 200
    // bytes in UTF-8. When utf16Length gives no result, the byte count is used instead.
    constexpr std::size_t kMaxServerNameLength = 100;
    auto name = http::requireString(body, "name");
    if (!name) return std::unexpected(name.error());
    // Trimmed before the checks, so a name made of blanks counts as empty and surrounding blanks
    // do not use up the limit.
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

std::expected<MemberPermissions, http::ApiError> memberIn(const PermissionEvaluator& evaluator,
                                                          std::int64_t serverId, std::int64_t userId) {
    // The result has two layers: the outer one fails on a storage error, the inner one is empty
    // when there is no such member.
    auto member = evaluator.forMember(serverId, userId);
    if (!member) return std::unexpected(storageFailed(member.error()));
    if (!*member) return std::unexpected(serverNotFound());
    return std::move(**member);
}

std::expected<MemberPermissions, http::ApiError> callerIn(const PermissionEvaluator& evaluator,
                                                          const http::Request& request) {
    // A malformed id gets the same answer as an unknown server.
    const auto serverId = http::idFromString(request.pathParam("serverId"));
    if (!serverId) return std::unexpected(serverNotFound());
    return memberIn(evaluator, *serverId, request.callerId());
}

http::ApiError cannotGrant(const std::vector<std::string>& names, std::string message) {
    boost::json::array list;
    for (const auto& name : names) list.emplace_back(name);
    // The names travel in the metadata as a JSON array beside the message, so a client can read
    // them without parsing text.
    auto error = http::ApiError::forbidden(std::move(message));
    error.metadata["permissions"] = std::move(list);
    return error;
}

}  // namespace parlune::service::servers
