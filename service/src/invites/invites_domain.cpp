/*
 * Serves the HTTP routes that create, list, delete and preview invites and join servers by them.
 * registerWith connects one InviteRoutes object to the repositories, the hub and the clock, and
 * the route lambdas share it. Handlers under a server's path first resolve the caller's membership
 * and then a permission before they touch an invite; preview and join start from the code alone.
 * Failures travel as ApiError on the unexpected side of the result. A join is stored first and
 * announced afterwards.
 */
#include "invites/invites_domain.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <memory>
#include <stdexcept>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "hub/hub_service.h"
#include "invites/error_codes.h"
#include "invites/invite_codes.h"
#include "invites/invite_json.h"
#include "invites/invite_repository.h"
#include "invites/invite_terms.h"
#include "servers/permissions.h"
#include "servers/server_json.h"
#include "servers/server_repository.h"

namespace parlune::service::invites {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Fresh codes practically never collide; a few attempts turn "practically" into "always".
constexpr int kCodeAttempts = 5;

// Failures of the servers repository pass through here too, so they carry the same "invites"
// label.
ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("invites", error);
}

// The empty last member is where the terms reader names a field; the failures built here concern
// no single field.
ApiError failure(verb::status status, std::string_view code, std::string message) {
    return {status, std::string(code), std::move(message), {}};
}

// Servers the caller is not in answer as if they did not exist, so ids cannot be probed.
ApiError serverNotFound() {
    return failure(verb::status::not_found, error_code::kServerNotFound, "The server was not found.");
}

ApiError inviteNotFound() {
    return failure(verb::status::not_found, error_code::kNotFound, "Invite not found.");
}

// Maps the repository's reasons to statuses: 404, 409, 403, and 410 for both expired and used up.
// The switch has no default, so a compiler can warn when JoinRefusal gains a value; the return
// after it covers values outside the enum.
ApiError refusal(JoinRefusal why) {
    switch (why) {
        case JoinRefusal::notFound:
            return inviteNotFound();
        case JoinRefusal::alreadyMember:
            return failure(verb::status::conflict, error_code::kAlreadyMember,
                           "You are already a member of this server.");
        case JoinRefusal::banned:
            return failure(verb::status::forbidden, error_code::kServerBanned,
                           "You are not allowed to join this server.");
        case JoinRefusal::expired:
            return failure(verb::status::gone, error_code::kExpired, "This invite has expired.");
        case JoinRefusal::usedUp:
            return failure(verb::status::gone, error_code::kMaxUsesExceeded,
                           "This invite can no longer be used.");
    }
    return ApiError::internal();
}

// Works out the permissions from ownership and role grants on each call, then looks for the exact
// name. A misspelled name is no error, it just answers false.
bool hasPermission(const servers::MemberView& view, std::int64_t userId, std::string_view name) {
    const auto granted = servers::serverPermissions(view.server.ownerId == userId, view.roleGrants);
    return std::ranges::find(granted, name) != granted.end();
}

// Holds no state per request: the handlers are const and use only what the constructor stored, so
// one object serves all the routes. The hub may be null, the two repositories may not.
class InviteRoutes {
  public:
    InviteRoutes(std::shared_ptr<InviteRepository> invites,
                 std::shared_ptr<servers::ServerRepository> servers, std::shared_ptr<hub::HubService> hub,
                 auth::WallClock clock)
        : invites_(std::move(invites)),
          servers_(std::move(servers)),
          hub_(std::move(hub)),
          clock_(std::move(clock)) {}

    // Needs CreateInvites, and ManageInvites as well for a permanent invite. Membership and the
    // first permission are checked before the body is read, so outsiders get no validation errors.
    // The second check has to wait until the terms are known.
    HandlerResult create(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        if (!hasPermission(*view, userId, "CreateInvites")) return std::unexpected(ApiError::forbidden());

        // The client's default body is an empty object; no body at all means the same.
        boost::json::object body;
        if (!request.body().empty()) {
            auto parsed = request.jsonObject();
            if (!parsed) return std::unexpected(parsed.error());
            body = std::move(*parsed);
        }
        auto terms = readInviteTerms(body);
        if (!terms) return std::unexpected(terms.error());
        if (terms->permanent && !hasPermission(*view, userId, "ManageInvites")) {
            return std::unexpected(
                ApiError::forbidden("A permanent invite needs the ManageInvites permission."));
        }

        // The clock is read once, so createdAt and expiresAt lie exactly 24 hours apart.
        const auto now = clock_();
        NewInvite invite{view->server.id, userId, std::nullopt, terms->maxUses, now};
        if (!terms->permanent) invite.expiresAt = now + std::chrono::hours(kTemporaryLifetimeHours);
        // An empty optional from the repository leads to another attempt with a new code, while a
        // storage error ends the loop at once. After five attempts without a stored invite the
        // answer is an internal error.
        for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
            const auto code = generateInviteCode();
            if (!code) return std::unexpected(ApiError::internal());
            auto created = invites_->create(invite, *code);
            if (!created) return std::unexpected(storageFailed(created.error()));
            if (*created) return Response::json(inviteJson(**created), verb::status::created);
        }
        return std::unexpected(ApiError::internal());
    }

    // Asks for ManageInvites, not just CreateInvites, as the answer holds the codes of the whole
    // server's invites, whoever created them. A server without invites gives an empty array.
    HandlerResult list(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        if (!hasPermission(*view, userId, "ManageInvites")) return std::unexpected(ApiError::forbidden());
        auto rows = invites_->listForServer(view->server.id);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        boost::json::array answer;
        for (const auto& row : *rows) answer.emplace_back(inviteJson(row));
        return Response::json(answer);
    }

    // An unreadable id, an unknown one and the id of another server's invite all give the same
    // 404, because the repository matches invite and server together.
    HandlerResult remove(Request& request) const {
        const auto userId = request.callerId();
        auto view = memberView(request, userId);
        if (!view) return std::unexpected(view.error());
        if (!hasPermission(*view, userId, "ManageInvites")) return std::unexpected(ApiError::forbidden());
        const auto inviteId = http::idFromString(request.pathParam("inviteId"));
        if (!inviteId) return std::unexpected(inviteNotFound());
        auto removed = invites_->remove(view->server.id, *inviteId);
        if (!removed) return std::unexpected(storageFailed(removed.error()));
        if (!*removed) return std::unexpected(inviteNotFound());
        return Response::noContent();
    }

    // Asks for no membership, since the caller may not have joined yet. findPreview returns
    // expired invites too, so expiry is checked here. A used-up invite is still shown with its
    // useCount and maxUses; join is what refuses it.
    HandlerResult preview(Request& request) const {
        const std::string code(request.pathParam("code"));
        if (!isWellFormedCode(code)) return std::unexpected(inviteNotFound());
        auto found = invites_->findPreview(code);
        if (!found) return std::unexpected(storageFailed(found.error()));
        if (!*found) return std::unexpected(inviteNotFound());
        const auto& expiresAt = (*found)->invite.expiresAt;
        if (expiresAt) {
            const auto at = http::parseIsoTime(*expiresAt);
            // An expiry that cannot be parsed counts as expired, as it does when joining. The
            // moment of expiry is already too late: an invite that ends at 12:00:00 is refused at
            // 12:00:00.
            if (!at || *at <= clock_()) return std::unexpected(refusal(JoinRefusal::expired));
        }
        return Response::json(previewJson(**found));
    }

    // The repository makes all the checks and commits before this handler goes on. An error while
    // reading the server back therefore does not undo the join.
    HandlerResult join(Request& request) const {
        const std::string code(request.pathParam("code"));
        if (!isWellFormedCode(code)) return std::unexpected(inviteNotFound());
        const auto userId = request.callerId();
        // The result has two layers: the outer one fails on a storage error, the inner one holds a
        // refusal. Both must be tested before the server id is taken out.
        auto joined = invites_->join(code, userId, clock_());
        if (!joined) return std::unexpected(storageFailed(joined.error()));
        if (!*joined) return std::unexpected(refusal(joined->error()));
        const auto serverId = **joined;

        // Comes after the stored join, so that members who refresh on the notice find the new
        // member.
        announceJoin(serverId, userId);
        auto view = servers_->findForMember(serverId, userId);
        if (!view) return std::unexpected(storageFailed(view.error()));
        if (!*view) return std::unexpected(serverNotFound());  // left or removed in between
        return Response::json(servers::serverJson(**view, userId));
    }

  private:
    // The server of the path as the caller sees it, when they are a member.
    std::expected<servers::MemberView, ApiError> memberView(const Request& request,
                                                            std::int64_t userId) const {
        const auto serverId = http::idFromString(request.pathParam("serverId"));
        if (!serverId) return std::unexpected(serverNotFound());
        auto view = servers_->findForMember(*serverId, userId);
        if (!view) return std::unexpected(storageFailed(view.error()));
        if (!*view) return std::unexpected(serverNotFound());
        // Moves the view out of the nested result instead of copying it.
        return std::move(**view);
    }

    // Members refresh the member list; the joiner's other devices learn of their new server.
    void announceJoin(std::int64_t serverId, std::int64_t userId) const {
        // Without a hub the join still succeeds; nobody is notified.
        if (!hub_) return;
        const auto id = http::idToString(serverId);
        const boost::json::array arguments{boost::json::object{{"serverId", id}}};
        hub_->publisher().publishToGroup(hub::serverGroup(id), "ServerMembersChanged", arguments);
        hub_->publisher().publishToUser(http::idToString(userId), "ServerMembersChanged", arguments);
    }

    std::shared_ptr<InviteRepository> invites_;
    std::shared_ptr<servers::ServerRepository> servers_;
    std::shared_ptr<hub::HubService> hub_;
    // Gives the "now" for creation times, expiry and joining, so a replaced clock moves all of
    // them together.
    auth::WallClock clock_;
};

// Order matters: the ServerRepository must already be provided, or this throws. The hub is looked
// up at the same moment but is optional, so one provided later is not picked up by these routes.
// The invite repository is provided to other domains and shared with the handlers.
void registerWith(app::AppContext& context, InviteOptions options) {
    auto servers = context.services.find<servers::ServerRepository>();
    if (!servers) throw std::logic_error("the invites domain needs the servers domain registered first");
    std::shared_ptr<InviteRepository> invites = makeSqliteInviteRepository(context.database);
    context.services.provide(invites);
    auto routes = std::make_shared<InviteRoutes>(invites, servers, context.services.find<hub::HubService>(),
                                                 std::move(options.wallClock));

    auto& router = context.router;
    // Each lambda holds its own shared_ptr to the routes object, which keeps it alive for as long
    // as the router keeps a handler.
    router.add(verb::verb::post, "/api/servers/:serverId/invites",
               [routes](Request& r) { return routes->create(r); });
    router.add(verb::verb::get, "/api/servers/:serverId/invites",
               [routes](Request& r) { return routes->list(r); });
    router.add(verb::verb::delete_, "/api/servers/:serverId/invites/:inviteId",
               [routes](Request& r) { return routes->remove(r); });
    router.add(verb::verb::get, "/api/invites/:code", [routes](Request& r) { return routes->preview(r); });
    router.add(verb::verb::post, "/api/invites/:code/join", [routes](Request& r) { return routes->join(r); });
}

}  // namespace

void registerRoutes(app::AppContext& context) {
    // Empty braces take the defaults of InviteOptions, and so the system clock.
    registerWith(context, {});
}

app::DomainSetup domainWith(InviteOptions options) {
    // The options are captured by value and copied on each call, so the setup does not depend on
    // the caller's object and can run more than once.
    return [options = std::move(options)](app::AppContext& context) { registerWith(context, options); };
}

}  // namespace parlune::service::invites
