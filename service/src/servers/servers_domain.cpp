/*
 * Sets up the servers domain: one set of SQLite repositories is built over the application's
 * database, put in the service registry, and passed to the route groups. Requests to list, create
 * or fetch a server go through one shared handler object that reads the caller's id, asks the
 * repository, and turns the result into JSON. The same object answers the hub when it asks whether
 * a user may join a server's group. Repository failures become storage errors in the HTTP handlers
 * but a plain refusal in the hub rule.
 */
#include "servers/servers_domain.h"

#include <boost/json/array.hpp>
#include <memory>

#include "http/json_util.h"
#include "hub/hub_service.h"
#include "servers/bundle_routes.h"
#include "servers/channel_access.h"
#include "servers/member_departures.h"
#include "servers/override_routes.h"
#include "servers/role_routes.h"
#include "servers/route_support.h"
#include "servers/server_admin_routes.h"
#include "servers/server_json.h"
#include "servers/server_repository.h"
#include "servers/server_user_relations.h"

namespace parlune::service::servers {
namespace {

namespace verb = boost::beast::http;
using http::HandlerResult;
using http::Request;
using http::Response;

// Holds no state beyond the repository pointer, and its methods are const. The route lambdas and
// the hub rule each capture a shared_ptr to one instance, which keeps it alive after
// registerRoutes returns.
class ServerRoutes {
  public:
    explicit ServerRoutes(std::shared_ptr<ServerRepository> repository)
        : repository_(std::move(repository)) {}

    HandlerResult list(Request& request) const {
        const auto userId = request.callerId();
        auto views = repository_->listForMember(userId);
        if (!views) return std::unexpected(storageFailed(views.error()));
        boost::json::array servers;
        for (const auto& view : *views) servers.emplace_back(serverJson(view, userId));
        return Response::json(servers);
    }

    HandlerResult create(Request& request) const {
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto name = readServerName(*body);
        if (!name) return std::unexpected(name.error());
        const auto userId = request.callerId();
        auto created = repository_->create(userId, *name);
        if (!created) return std::unexpected(storageFailed(created.error()));
        // Builds the view from the row just created instead of reading it back; the second part of
        // MemberView stays empty for a new server.
        return Response::json(serverJson(MemberView{*created, {}}, userId), verb::status::created);
    }

    HandlerResult get(Request& request) const {
        const auto serverId = http::idFromString(request.pathParam("serverId"));
        // An id that does not parse gets the same answer as a server with no view for this caller,
        // so the two cases look alike from outside.
        if (!serverId) return std::unexpected(serverNotFound());
        const auto userId = request.callerId();
        auto view = repository_->findForMember(*serverId, userId);
        if (!view) return std::unexpected(storageFailed(view.error()));
        // Two layers are checked in turn: the outer result tells whether storage worked, the inner
        // one whether a view was found.
        if (!*view) return std::unexpected(serverNotFound());
        return Response::json(serverJson(**view, userId));
    }

    // Fails closed: an unparsable id, a storage error and a missing membership all give false, so
    // a database failure refuses the join.
    [[nodiscard]] bool mayJoinGroup(const std::string& userId, const std::string& serverId) const {
        const auto user = http::idFromString(userId);
        const auto server = http::idFromString(serverId);
        if (!user || !server) return false;
        auto member = repository_->isMember(*server, *user);
        return member && *member;
    }

  private:
    std::shared_ptr<ServerRepository> repository_;
};

}  // namespace

// Order matters here: the evaluator needs all five repositories, and the channel access resolver
// needs the evaluator.
void registerRoutes(app::AppContext& context) {
    std::shared_ptr<ServerRepository> repository = makeSqliteServerRepository(context.database);
    context.services.provide(repository);
    context.services.provide<users::UserRelations>(makeServerUserRelations(repository));
    // The factory returns a unique_ptr; naming the shared_ptr type converts it, so the registry,
    // the evaluator and the routes can share one object.
    std::shared_ptr<ChannelRepository> channels = makeSqliteChannelRepository(context.database);
    context.services.provide(channels);
    std::shared_ptr<MemberRepository> members = makeSqliteMemberRepository(context.database);
    context.services.provide(members);
    std::shared_ptr<RoleRepository> roles = makeSqliteRoleRepository(context.database);
    context.services.provide(roles);
    std::shared_ptr<OverrideRepository> overrides = makeSqliteOverrideRepository(context.database);
    context.services.provide(overrides);
    auto permissions = std::make_shared<PermissionEvaluator>(repository, channels, members, roles, overrides);
    context.services.provide(permissions);
    context.services.provide(makeChannelAccessResolver(permissions, channels));
    context.services.provide(std::make_shared<MemberDepartures>());
    auto routes = std::make_shared<ServerRoutes>(repository);

    context.router.add(verb::verb::get, "/api/servers", [routes](Request& r) { return routes->list(r); });
    context.router.add(verb::verb::post, "/api/servers", [routes](Request& r) { return routes->create(r); });
    context.router.add(verb::verb::get, "/api/servers/:serverId",
                       [routes](Request& r) { return routes->get(r); });

    registerServerAdminRoutes(context, repository);
    registerBundleRoutes(context, {repository, channels, members, permissions});
    registerRoleRoutes(context, {members, roles, permissions});
    registerOverrideRoutes(context, {channels, members, overrides, permissions});

    // The rule is set only if the hub service is already in the registry at this point; otherwise
    // the step is skipped without an error.
    if (auto hub = context.services.find<hub::HubService>()) {
        hub->setGroupAccessRule(hub::GroupKind::server,
                                [routes](const std::string& userId, const std::string& id) {
                                    return routes->mayJoinGroup(userId, id);
                                });
    }
}

}  // namespace parlune::service::servers
