/*
 * Handles renaming, deleting and leaving a server. Each handler first loads the caller's
 * MemberView, which also proves membership, then checks their rights, writes to the repository and
 * only after that tells the hub. Deleting and leaving share announceDeparture, which takes the
 * users and channels reported by the repository, because the membership rows are gone by then. The
 * hub and the departures service are optional: without them the change is still stored and
 * answered.
 */
#include "servers/server_admin_routes.h"

#include <boost/json/array.hpp>
#include <string>
#include <vector>

#include "http/json_util.h"
#include "hub/hub_service.h"
#include "servers/error_codes.h"
#include "servers/member_departures.h"
#include "servers/permissions.h"
#include "servers/route_support.h"
#include "servers/server_json.h"

namespace parlune::service::servers {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Builds the argument list of a hub message, an outer array around a single object. For server 42
// it is [{"serverId":"42"}].
boost::json::array serverIdArgument(const std::string& serverId) {
    return {boost::json::object{{"serverId", serverId}}};
}

// Holds only shared pointers and no state of a request, so the three routes can share one
// instance.
class ServerAdminRoutes {
  public:
    ServerAdminRoutes(std::shared_ptr<ServerRepository> repository, std::shared_ptr<hub::HubService> hub,
                      std::shared_ptr<const MemberDepartures> departures)
        : repository_(std::move(repository)), hub_(std::move(hub)), departures_(std::move(departures)) {}

    // Stores the new name before publishing, so a client that reloads the server on the event
    // already finds it.
    HandlerResult update(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        // Recomputed from the freshly loaded view on each request, so a role change takes effect
        // with the next call.
        const auto granted = serverPermissions(view->server.ownerId == userId, view->roleGrants);
        if (!holds(granted, "ManageServerSettings")) return std::unexpected(ApiError::forbidden());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto name = readServerName(*body);
        if (!name) return std::unexpected(name.error());

        if (auto renamed = repository_->rename(view->server.id, *name); !renamed)
            return std::unexpected(storageFailed(renamed.error()));
        // Patches the loaded view instead of reading the server again. The name may be moved from
        // here because the repository call above was its last use.
        view->server.name = std::move(*name);
        const auto serverId = http::idToString(view->server.id);
        if (hub_) {
            hub_->publisher().publishToGroup(hub::serverGroup(serverId), "ServerUpdated",
                                             serverIdArgument(serverId));
        }
        return Response::json(serverJson(*view, userId));
    }

    // Ownership alone decides; unlike a rename, no granted permission is enough to delete the
    // server.
    HandlerResult remove(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        if (view->server.ownerId != userId)
            return std::unexpected(ApiError::forbidden("Only the owner can delete a server."));
        // An error means the storage failed, while an empty value means no server was deleted.
        // Otherwise the value holds the former members and channels, which could no longer be
        // looked up afterwards.
        auto removed = repository_->remove(view->server.id);
        if (!removed) return std::unexpected(storageFailed(removed.error()));
        if (!*removed) return std::unexpected(serverNotFound());  // deleted in between
        // Every connection in the server group belongs to a member, so their own groups reach each of
        // them exactly once, including devices that never opened the server.
        announceDeparture(view->server.id, **removed);
        return Response::noContent();
    }

    HandlerResult leave(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        // Refused before any write, so that a server is not left with an owner who is no longer a
        // member.
        if (view->server.ownerId == userId) {
            return std::unexpected(ApiError{verb::status::conflict,
                                            std::string(error_code::kOwnerCannotLeave),
                                            "The owner cannot leave the server; delete it instead.",
                                            {}});
        }
        // The returned audience is the leaver and the server's channels, so the announcement below
        // concerns that user alone and not the remaining members.
        auto removed = repository_->removeMember(view->server.id, userId);
        if (!removed) return std::unexpected(storageFailed(removed.error()));
        if (!*removed) return std::unexpected(serverNotFound());  // left or removed in between
        // Out of the groups first, so the member-list refresh goes to those who stay only.
        announceDeparture(view->server.id, **removed);
        if (hub_) {
            const auto serverId = http::idToString(view->server.id);
            hub_->publisher().publishToGroup(hub::serverGroup(serverId), "ServerMembersChanged",
                                             serverIdArgument(serverId));
        }
        return Response::noContent();
    }

  private:
    // A malformed id, an unknown server and a server the user is not in all end in the same "not
    // found". Only a failed lookup is reported as a storage error.
    std::expected<MemberView, ApiError> memberView(const Request& request, std::int64_t userId) const {
        const auto serverId = http::idFromString(request.pathParam("serverId"));
        if (!serverId) return std::unexpected(serverNotFound());
        auto view = repository_->findForMember(*serverId, userId);
        if (!view) return std::unexpected(storageFailed(view.error()));
        if (!*view) return std::unexpected(serverNotFound());
        return std::move(**view);
    }

    // Those who lost the server leave its hub groups and every device of theirs drops it.
    void announceDeparture(std::int64_t serverId, const DepartedAudience& departed) const {
        // Comes before the hub check, so the departures service hears of the loss even when there
        // is no hub.
        if (departures_) departures_->announce(serverId, departed.userIds);
        if (!hub_) return;
        const auto id = http::idToString(serverId);
        // One list for all departed users: the server's group plus one group per channel. A server
        // with channels 5 and 6 gives three groups.
        std::vector<std::string> groups{hub::serverGroup(id)};
        for (const auto channelId : departed.channelIds)
            groups.push_back(hub::channelGroup(http::idToString(channelId)));
        const auto arguments = serverIdArgument(id);
        for (const auto user : departed.userIds) {
            const auto userId = http::idToString(user);
            // Leaving the groups comes first, so later group messages of this server pass the user
            // by. The notice that follows is addressed to the user and not to a group, so it does
            // not depend on the groups just left.
            hub_->removeUserFromGroups(userId, groups);
            hub_->publisher().publishToUser(userId, "ServerRemoved", arguments);
        }
    }

    std::shared_ptr<ServerRepository> repository_;
    // May be null, so each use tests it first.
    std::shared_ptr<hub::HubService> hub_;
    std::shared_ptr<const MemberDepartures> departures_;
};

}  // namespace

// The services are looked up once, at registration, and a null result is kept for the handlers'
// lifetime. The closures share ownership of the handlers with the router.
void registerServerAdminRoutes(app::AppContext& context, std::shared_ptr<ServerRepository> repository) {
    auto routes =
        std::make_shared<ServerAdminRoutes>(std::move(repository), context.services.find<hub::HubService>(),
                                            context.services.find<MemberDepartures>());
    context.router.add(verb::verb::patch, "/api/servers/:serverId",
                       [routes](Request& r) { return routes->update(r); });
    context.router.add(verb::verb::delete_, "/api/servers/:serverId",
                       [routes](Request& r) { return routes->remove(r); });
    // Takes no user id in the path: it is the caller's own membership that ends, while the same
    // verb on the bare server path deletes the server for everyone.
    context.router.add(verb::verb::delete_, "/api/servers/:serverId/membership",
                       [routes](Request& r) { return routes->leave(r); });
}

}  // namespace parlune::service::servers
