/*
 * Turns a member's view of a server into the JSON object sent to clients.
 */
#include "servers/server_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"
#include "servers/permissions.h"

namespace parlune::service::servers {
// `userId` must be the member the view was loaded for: it decides ownership, while the grants come
// from the view.
boost::json::object serverJson(const MemberView& view, std::int64_t userId) {
    const auto& server = view.server;
    boost::json::array permissions;
    for (const auto name : serverPermissions(server.ownerId == userId, view.roleGrants)) {
        permissions.emplace_back(name);
    }
    // Ids go out as text, since JavaScript numbers lose precision above 2^53.
    return {
        {"id", http::idToString(server.id)},
        {"name", server.name},
        {"iconUrl", http::nullableText(server.iconUrl)},
        {"backgroundUrl", http::nullableText(server.backgroundUrl)},
        {"vanityCode", http::nullableText(server.vanityCode)},
        {"ownerId", http::idToString(server.ownerId)},
        {"createdAt", server.createdAt},
        {"memberCount", server.memberCount},
        {"currentUserPermissions", std::move(permissions)},
    };
}

}  // namespace parlune::service::servers
