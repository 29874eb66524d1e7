/*
 * Answers the HTTP requests that manage a server's roles and who holds them. A handler first
 * builds an Actor, the caller with their rights and the server's roles as read at that moment, and
 * checks the request against this snapshot before anything is stored. The write then runs as a
 * callback inside the shared PermissionChange, which is why the repository's write calls sit in
 * lambdas. Reads and write are separate calls, so a role can disappear between them; update allows
 * for that when it reads the role back.
 */
#include "servers/role_routes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "http/json_util.h"
#include "hub/hub_service.h"
#include "servers/bundle_json.h"
#include "servers/error_codes.h"
#include "servers/permission_change.h"
#include "servers/permission_requests.h"
#include "servers/role_hierarchy.h"
#include "servers/route_support.h"

namespace parlune::service::servers {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// The create handler reads no request body, so a role starts under this name until an update
// renames it.
constexpr std::string_view kNewRoleName = "new role";

ApiError roleNotFound() {
    return ApiError::notFound("The role was not found.");
}

ApiError outranked() {
    return ApiError::forbidden("Roles can only be changed below your own highest role.");
}

// The caller in the server of the path, with the server's roles (most senior first).
struct Actor {
    MemberPermissions member;
    std::vector<RoleRow> roles;
    // Worked out once in actorOf from the member and the roles above, so the hierarchy checks need
    // no further lookups.
    RoleActor rights;

    // Searches this server's roles only, so the id of another server's role gives nullptr like an
    // unknown one. The pointer leads into `roles`: it is valid while the Actor lives and the
    // vector is left unchanged.
    [[nodiscard]] const RoleRow* role(std::int64_t id) const {
        const auto found = std::ranges::find(roles, id, &RoleRow::id);
        return found == roles.end() ? nullptr : &*found;
    }
};

// The handlers are const and keep what belongs to a request in locals, so one instance serves all
// five routes.
class RoleRoutes {
  public:
    RoleRoutes(RoleRouteRepositories repositories, std::shared_ptr<hub::HubService> hub)
        : repositories_(std::move(repositories)), change_(repositories_.permissions, std::move(hub)) {}

    // Needs the general right to manage roles but no rank check, since the new role enters at the
    // bottom of the order.
    HandlerResult create(Request& request) const {
        auto actor = actorOf(request);
        if (!actor) return std::unexpected(actor.error());
        if (!mayManageRoles(actor->rights)) return std::unexpected(ApiError::forbidden());
        // The callback can return only success or an error, so the new row leaves it through this
        // variable. It is filled once the insert succeeded and read only after `done` has been
        // checked.
        RoleRow created;
        auto done = change_.run(actor->member.serverId(), [&]() -> std::expected<void, db::DbError> {
            auto role = repositories_.roles->create(actor->member.serverId(), std::string(kNewRoleName));
            if (!role) return std::unexpected(role.error());
            created = std::move(*role);
            return {};
        });
        if (!done) return std::unexpected(done.error());
        return Response::json(roleJson(created), verb::status::created);
    }

    HandlerResult update(Request& request) const {
        auto actor = actorOf(request);
        if (!actor) return std::unexpected(actor.error());
        // Points into actor->roles, so `actor` has to outlive the write below, which still uses
        // role->id.
        const auto* role = roleOf(request, *actor);
        if (!role) return std::unexpected(roleNotFound());
        if (!mayEditRole(actor->rights, *role)) return std::unexpected(outranked());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto changes = readRoleChanges(*body, role->isSystemDefault);
        if (!changes) return std::unexpected(changes.error());
        // An edit that leaves permissions out skips this check. Otherwise both the role's present
        // list and the wanted one are compared with the actor's rights, and one refused name
        // rejects the whole edit before anything is written.
        if (changes->permissions) {
            if (auto refused = ungrantable(actor->rights, role->permissions, *changes->permissions);
                !refused.empty()) {
                return std::unexpected(cannotGrant(refused, "You cannot grant permissions you do not hold."));
            }
        }
        auto done = change_.run(actor->member.serverId(),
                                [&] { return repositories_.roles->update(role->id, *changes); });
        if (!done) return std::unexpected(done.error());
        // The repository's update returns no row, so the roles are read again to answer with what
        // is stored rather than with the snapshot from before the change.
        auto roles = repositories_.members->roles(actor->member.serverId());
        if (!roles) return std::unexpected(storageFailed(roles.error()));
        const auto updated = std::ranges::find(*roles, role->id, &RoleRow::id);
        if (updated == roles->end()) return std::unexpected(roleNotFound());  // deleted in between
        return Response::json(roleJson(*updated));
    }

    HandlerResult remove(Request& request) const {
        auto actor = actorOf(request);
        if (!actor) return std::unexpected(actor.error());
        const auto* role = roleOf(request, *actor);
        if (!role) return std::unexpected(roleNotFound());
        // Tested ahead of the rank, so that a request to delete the built-in role gets this answer
        // whatever the caller's rank.
        if (role->isSystemDefault)
            return std::unexpected(ApiError::validation("roleId", "The built-in role cannot be deleted."));
        if (!mayEditRole(actor->rights, *role)) return std::unexpected(outranked());
        auto done =
            change_.run(actor->member.serverId(), [&] { return repositories_.roles->remove(role->id); });
        if (!done) return std::unexpected(done.error());
        return Response::noContent();
    }

    HandlerResult reorder(Request& request) const {
        auto actor = actorOf(request);
        if (!actor) return std::unexpected(actor.error());
        if (!mayManageRoles(actor->rights)) return std::unexpected(ApiError::forbidden());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto order = readIdList(*body, "roleIds");
        if (!order) return std::unexpected(order.error());

        std::vector<std::int64_t> current;  // most senior first, as the roles are read
        for (const auto& role : actor->roles) {
            if (!role.isSystemDefault) current.push_back(role.id);
        }
        // Compares lengths as well as contents. With current roles 5, 3, 2 the order 5, 2, 3
        // passes, while 5, 2 (one missing) and 5, 5, 3 (a duplicate) are refused.
        if (!std::ranges::is_permutation(*order, current)) {
            return std::unexpected(ApiError::validation(
                "roleIds", "The order lists every role but the built-in one, once each."));
        }
        // Roles the actor may not edit stay where they are, at the top.
        const auto locked = std::ranges::count_if(actor->roles, [&](const RoleRow& role) {
            return !role.isSystemDefault && !mayEditRole(actor->rights, role);
        });
        // Because `current` runs from most senior down, the locked roles are its first entries.
        // With current 9, 7, 4, 2 and an actor who may edit 4 and 2, locked is 2: the order 9, 7,
        // 2, 4 passes and 7, 9, 4, 2 is refused. The permutation check must come first, as it
        // guarantees that `order` is long enough for this comparison.
        if (!std::equal(current.begin(), current.begin() + locked, order->begin()))
            return std::unexpected(outranked());

        auto done = change_.run(actor->member.serverId(), [&] {
            return repositories_.roles->reorder(actor->member.serverId(), *order);
        });
        if (!done) return std::unexpected(done.error());
        return Response::noContent();
    }

    // The body carries the complete wanted list, not a difference: a role the member holds and the
    // list omits is taken away.
    HandlerResult setMemberRoles(Request& request) const {
        auto actor = actorOf(request);
        if (!actor) return std::unexpected(actor.error());
        if (!actor->rights.isOwner && !holds(actor->rights.permissions, "ManageRoles"))
            return std::unexpected(ApiError::forbidden());
        const auto targetId = http::idFromString(request.pathParam("userId"));
        auto members = repositories_.members->members(actor->member.serverId());
        if (!members) return std::unexpected(storageFailed(members.error()));
        // An id that cannot be parsed ends at the same end() iterator as an unknown user, so both
        // answer "member not found". The iterator leads into `members`, which must stay alive
        // until the write.
        const auto target =
            targetId ? std::ranges::find(*members, *targetId, &MemberRow::userId) : members->end();
        if (target == members->end()) {
            return std::unexpected(ApiError{verb::status::not_found,
                                            std::string(error_code::kMemberNotFound),
                                            "The member was not found.",
                                            {}});
        }
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto wanted = readIdList(*body, "roleIds");
        if (!wanted) return std::unexpected(wanted.error());
        // The lookup covers this server's roles only, which keeps roles of other servers from
        // being assigned here. The built-in role is refused because membership already implies it.
        for (const auto id : *wanted) {
            const auto* role = actor->role(id);
            if (!role || role->isSystemDefault)
                return std::unexpected(
                    ApiError::validation("roleIds", "Only the server's own roles can be assigned."));
        }

        // The check on the member as a whole comes before the one on single roles: it weighs
        // whether the target is the caller or the owner, and the rank their present roles give
        // them.
        const bool isSelf = target->userId == actor->member.userId();
        if (!mayEditMemberRoles(actor->rights, isSelf, target->isOwner,
                                rankOf(target->roleIds, actor->roles)))
            return std::unexpected(outranked());
        // Every role given or taken must be one the actor may edit.
        const auto changed = [&](std::int64_t id) {
            const bool before = std::ranges::find(target->roleIds, id) != target->roleIds.end();
            const bool after = std::ranges::find(*wanted, id) != wanted->end();
            return before != after;
        };
        // A role counts as changed when it is in exactly one of the two lists. For a member
        // holding 3 and 4 with 4 and 6 wanted, roles 3 and 6 are checked and 4 is not, so a role
        // the actor may not edit can stay in the list untouched.
        for (const auto& role : actor->roles) {
            if (changed(role.id) && !mayEditRole(actor->rights, role)) return std::unexpected(outranked());
        }

        auto done = change_.run(actor->member.serverId(), [&] {
            return repositories_.roles->setMemberRoles(actor->member.serverId(), target->userId, *wanted);
        });
        if (!done) return std::unexpected(done.error());
        return Response::noContent();
    }

  private:
    // Membership is settled before the roles are read, so a caller outside the server gets
    // callerIn's error and no role lookup takes place.
    std::expected<Actor, ApiError> actorOf(const Request& request) const {
        auto member = callerIn(*repositories_.permissions, request);
        if (!member) return std::unexpected(member.error());
        auto roles = repositories_.members->roles(member->serverId());
        if (!roles) return std::unexpected(storageFailed(roles.error()));
        // Has to be built before the next line moves `member` and `roles` away, since the rank is
        // computed from both.
        RoleActor rights{member->isOwner(), member->server, rankOf(member->subject.roleIds, *roles)};
        return Actor{std::move(*member), std::move(*roles), std::move(rights)};
    }

    // A malformed id and an id unknown to this server both give nullptr, which the handlers turn
    // into the same "role not found" answer.
    static const RoleRow* roleOf(const Request& request, const Actor& actor) {
        const auto roleId = http::idFromString(request.pathParam("roleId"));
        return roleId ? actor.role(*roleId) : nullptr;
    }

    // Must stay declared before change_: members are initialised in declaration order, and change_
    // is built from repositories_.permissions.
    RoleRouteRepositories repositories_;
    PermissionChange change_;
};

}  // namespace

void registerRoleRoutes(app::AppContext& context, const RoleRouteRepositories& repositories) {
    auto routes = std::make_shared<RoleRoutes>(repositories, context.services.find<hub::HubService>());
    const auto add = [&](verb::verb method, std::string_view pattern,
                         HandlerResult (RoleRoutes::*handler)(Request&) const) {
        // Each closure holds its own shared_ptr to the handlers, so they live as long as the
        // router keeps a route to them.
        context.router.add(method, pattern,
                           [routes, handler](Request& request) { return (*routes.*handler)(request); });
    };
    add(verb::verb::post, "/api/servers/:serverId/roles", &RoleRoutes::create);
    // Uses PUT, while the :roleId routes below use PATCH and DELETE, so "order" is not taken for a
    // role id.
    add(verb::verb::put, "/api/servers/:serverId/roles/order", &RoleRoutes::reorder);
    add(verb::verb::patch, "/api/servers/:serverId/roles/:roleId", &RoleRoutes::update);
    add(verb::verb::delete_, "/api/servers/:serverId/roles/:roleId", &RoleRoutes::remove);
    add(verb::verb::put, "/api/servers/:serverId/members/:userId/roles", &RoleRoutes::setMemberRoles);
}

}  // namespace parlune::service::servers
