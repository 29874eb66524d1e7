/*
 * Serves reading and replacing the permission rules of a channel or category. Both handlers first
 * identify the caller as a member and then pass through managedSurface(), which finds the surface
 * and checks the caller's rights there. A replacement goes on to parse the body, confirm that its
 * targets exist, and compare the new list with the stored one, so that only differences need the
 * matching grants and rank. The write comes last and runs through PermissionChange, so a refused
 * request leaves the stored rules untouched.
 */
#include "servers/override_routes.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <string>
#include <vector>

#include "http/json_util.h"
#include "hub/hub_service.h"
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

std::string_view targetTypeName(OverrideTarget target) {
    switch (target) {
        case OverrideTarget::role:
            return "Role";
        case OverrideTarget::member:
            return "Member";
        // Leaves the switch for the shared return below, which also gives the function a result
        // for a value outside the enumerators.
        case OverrideTarget::everyone:
            break;
    }
    return "Everyone";
}

// Names are listed in canonical order, so the answer does not depend on the order in which they
// were stored.
boost::json::array namesArray(const std::vector<std::string>& names) {
    boost::json::array array;
    for (const auto name : inCanonicalOrder(names)) array.emplace_back(name);
    return array;
}

// Both target ids are always present in the object. An Everyone rule names neither a role nor a
// user, so clients should tell the kinds apart by targetType.
boost::json::object ruleJson(const StoredOverrideRule& stored) {
    const auto& rule = stored.rule;
    return {
        {"id", http::idToString(stored.id)},
        {"targetType", targetTypeName(rule.target)},
        {"targetRoleId", http::nullableId(rule.roleId)},
        {"targetUserId", http::nullableId(rule.userId)},
        {"allowPermissions", namesArray(rule.allow)},
        {"denyPermissions", namesArray(rule.deny)},
    };
}

// The channel or category of the path, checked to belong to the server, with what the editor holds
// there.
struct Surface {
    OverrideSurface kind = OverrideSurface::channel;
    std::int64_t id = 0;
    // Evaluated at this channel or category, overrides included, so it can differ from the
    // editor's server-wide list in either direction.
    std::vector<std::string_view> editorPermissions;
};

// The roles and members of the server: what role and member rules may name.
struct RuleTargets {
    std::vector<RoleRow> roles;
    std::vector<MemberRow> members;
};

// One answer for both role and member targets, so the two refusals in checkRanks() read the same.
ApiError outranked() {
    return ApiError::forbidden(
        "Rules can only be changed for roles and members below your own highest role.");
}

class OverrideRoutes {
  public:
    // change_ is built from repositories_.permissions, which works because repositories_ is
    // declared, and therefore initialized, before it.
    OverrideRoutes(OverrideRouteRepositories repositories, std::shared_ptr<hub::HubService> hub)
        : repositories_(std::move(repositories)), change_(repositories_.permissions, std::move(hub)) {}

    HandlerResult list(Request& request, OverrideSurface kind) const {
        auto editor = callerIn(*repositories_.permissions, request);
        if (!editor) return std::unexpected(editor.error());
        // Reading needs the same rights as writing: someone who merely sees the channel cannot
        // list its rules.
        auto surface = managedSurface(request, *editor, kind);
        if (!surface) return std::unexpected(surface.error());
        auto rules = repositories_.overrides->rules(surface->kind, surface->id);
        if (!rules) return std::unexpected(storageFailed(rules.error()));
        boost::json::array answer;
        for (const auto& rule : *rules) answer.emplace_back(ruleJson(rule));
        return Response::json(answer);
    }

    HandlerResult replace(Request& request, OverrideSurface kind) const {
        auto editor = callerIn(*repositories_.permissions, request);
        if (!editor) return std::unexpected(editor.error());
        auto surface = managedSurface(request, *editor, kind);
        if (!surface) return std::unexpected(surface.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto rules = readOverrideRules(*body);
        if (!rules) return std::unexpected(rules.error());
        auto targets = targetsOf(editor->serverId());
        if (!targets) return std::unexpected(targets.error());
        // Checking targets before ranks means that a role or member missing from the server can
        // reach checkRanks() only through the stored list, never through the request.
        if (auto known = checkTargets(*targets, *rules); !known) return std::unexpected(known.error());
        // The baseline comes from storage, not from the request, so a client cannot claim that a
        // permission was allowed before.
        auto stored = repositories_.overrides->rules(surface->kind, surface->id);
        if (!stored) return std::unexpected(storageFailed(stored.error()));
        std::vector<OverrideRule> current;
        // Drops the stored ids, since the checks below compare rules by target and content. The
        // rules are moved out, so `stored` must not be read after this loop.
        for (auto& rule : *stored) current.push_back(std::move(rule.rule));
        if (auto granted = checkGrants(*editor, current, *rules); !granted)
            return std::unexpected(granted.error());
        if (auto ranked = checkRanks(*editor, *targets, current, *rules); !ranked)
            return std::unexpected(ranked.error());

        // The lambda captures the rules, surface and editor by reference, so it is valid only
        // while this call is running and must not be kept for later.
        auto done = change_.run(editor->serverId(), [&] {
            return repositories_.overrides->replace(editor->serverId(), surface->kind, surface->id, *rules);
        });
        if (!done) return std::unexpected(done.error());
        return Response::noContent();
    }

  private:
    // The editor must view the surface and hold EditChannels or ManageRoles there, not only server-wide:
    // a rule list must not open a channel its editor is kept out of.
    std::expected<Surface, ApiError> managedSurface(const Request& request, const MemberPermissions& editor,
                                                    OverrideSurface kind) const {
        auto surface = surfaceOf(request, editor, kind);
        if (!surface) return std::unexpected(surface.error());
        const auto& held = surface->editorPermissions;
        // Tested before the editing rights: a hidden channel must answer "not found" even to
        // someone who also lacks those rights, because a "forbidden" would reveal that it exists.
        if (!allows(held, "ViewChannel")) {
            // As the channel list leaves such a channel out, it answers as if it did not exist.
            if (kind == OverrideSurface::channel)
                return std::unexpected(ApiError::notFound("The channel was not found."));
            return std::unexpected(ApiError::forbidden());
        }
        // Either permission is enough. allows() also accepts Administrator, so an administrator
        // passes both this test and the one above.
        if (!allows(held, "EditChannels") && !allows(held, "ManageRoles"))
            return std::unexpected(ApiError::forbidden());
        return surface;
    }

    // Resolves the path id and evaluates the editor there, but refuses nothing for lack of rights;
    // managedSurface() does that, so handlers should go through it.
    std::expected<Surface, ApiError> surfaceOf(const Request& request, const MemberPermissions& editor,
                                               OverrideSurface kind) const {
        const auto serverId = editor.serverId();
        if (kind == OverrideSurface::channel) {
            const auto id = http::idFromString(request.pathParam("channelId"));
            if (!id) return std::unexpected(ApiError::notFound("The channel was not found."));
            auto channel = repositories_.channels->findChannel(*id);
            if (!channel) return std::unexpected(storageFailed(channel.error()));
            // The lookup is by channel id alone, so the server must be compared here. Otherwise a
            // channel of another server could be edited under this server's path, using the
            // editor's rights from the wrong server.
            if (!*channel || (*channel)->serverId != serverId)
                return std::unexpected(ApiError::notFound("The channel was not found."));
            return Surface{kind, *id, editor.inChannel(**channel)};
        }
        const auto id = http::idFromString(request.pathParam("categoryId"));
        auto categories = repositories_.channels->categories(serverId);
        if (!categories) return std::unexpected(storageFailed(categories.error()));
        // An unparsable id is tested first, so *id is read only when there is a value. Since the
        // list holds just this server's categories, finding the id in it also proves that it
        // belongs here.
        if (!id || std::ranges::find(*categories, *id, &CategoryRow::id) == categories->end())
            return std::unexpected(ApiError::notFound("The category was not found."));
        return Surface{kind, *id, editor.inCategory(*id)};
    }

    // Loads the full lists once, so the target and rank checks can search them without a query for
    // each rule.
    std::expected<RuleTargets, ApiError> targetsOf(std::int64_t serverId) const {
        auto roles = repositories_.members->roles(serverId);
        if (!roles) return std::unexpected(storageFailed(roles.error()));
        auto members = repositories_.members->members(serverId);
        if (!members) return std::unexpected(storageFailed(members.error()));
        return RuleTargets{std::move(*roles), std::move(*members)};
    }

    // Role rules name one of the server's own roles (not the built-in one: that is the Everyone rule);
    // member rules name a member.
    static std::expected<void, ApiError> checkTargets(const RuleTargets& targets,
                                                      const std::vector<OverrideRule>& rules) {
        for (const auto& rule : rules) {
            // A rule with neither id, the Everyone form, passes both tests without a lookup.
            if (rule.roleId) {
                const auto role = std::ranges::find(targets.roles, *rule.roleId, &RoleRow::id);
                if (role == targets.roles.end() || role->isSystemDefault)
                    return std::unexpected(ApiError::validation("targetRoleId", "The role was not found."));
            }
            if (rule.userId &&
                std::ranges::find(targets.members, *rule.userId, &MemberRow::userId) == targets.members.end())
                return std::unexpected(ApiError::validation("targetUserId", "The member was not found."));
        }
        return {};
    }

    // Nobody hands out through a rule what they do not hold themselves, unless the same target was
    // allowed it already.
    static std::expected<void, ApiError> checkGrants(const MemberPermissions& editor,
                                                     const std::vector<OverrideRule>& current,
                                                     const std::vector<OverrideRule>& rules) {
        // The grants compared are the editor's server-wide ones, so a permission gained only
        // through an override in this channel does not count. Seniority is left to checkRanks(),
        // hence the rank of 0.
        const RoleActor actor{editor.isOwner(), editor.server, 0};
        for (const auto& rule : rules) {
            const auto before =
                std::ranges::find_if(current, [&](const OverrideRule& old) { return sameTarget(old, rule); });
            // A target without a stored rule starts from an empty list, so everything it allows
            // counts as new. If the stored rule allowed ManageRoles and the request allows
            // ManageRoles and EditChannels, an editor holding neither is refused over EditChannels
            // alone.
            const auto allowed = before == current.end() ? std::vector<std::string>{} : before->allow;
            if (auto refused = ungrantable(actor, allowed, rule.allow); !refused.empty())
                return std::unexpected(cannotGrant(refused, "You cannot allow permissions you do not hold."));
        }
        return {};
    }

    // Rules bind the roles and members they name, so only someone above those may change them (the
    // owner, or a member whose top role is strictly higher). Rules left as they were stay acceptable,
    // so a list holding them can still be saved.
    static std::expected<void, ApiError> checkRanks(const MemberPermissions& editor,
                                                    const RuleTargets& targets,
                                                    const std::vector<OverrideRule>& current,
                                                    const std::vector<OverrideRule>& rules) {
        // The rank is derived from the editor's assigned roles, using the same role list as the
        // targets, so the positions are comparable.
        const RoleActor actor{editor.isOwner(), editor.server, rankOf(editor.subject.roleIds, targets.roles)};
        // Goes over changed targets rather than the new rules, because removing a rule also
        // affects its target and leaves nothing in the new list to check.
        for (const auto& target : changedTargets(current, rules)) {
            if (target.roleId) {
                const auto role = std::ranges::find(targets.roles, *target.roleId, &RoleRow::id);
                // A role that no longer exists has no position to compare, so its leftover rule
                // does not block the save.
                if (role != targets.roles.end() && !outranks(actor, role->position))
                    return std::unexpected(outranked());
            }
            if (target.userId) {
                const auto member = std::ranges::find(targets.members, *target.userId, &MemberRow::userId);
                if (member == targets.members.end()) continue;  // left the server: binds nobody
                // The owner is tested apart from rank: an owner may hold no assigned role and
                // would then rank low, letting a senior member change the owner's rules. Other
                // members are compared by their highest role.
                if ((member->isOwner && !actor.isOwner) ||
                    !outranks(actor, rankOf(member->roleIds, targets.roles)))
                    return std::unexpected(outranked());
            }
        }
        return {};
    }

    OverrideRouteRepositories repositories_;
    // Keep this declared after repositories_, which its initializer reads.
    PermissionChange change_;
};

}  // namespace

void registerOverrideRoutes(app::AppContext& context, const OverrideRouteRepositories& repositories) {
    // One shared object serves all four routes. Each registered handler holds a reference to it,
    // so it stays alive after this function returns.
    auto routes = std::make_shared<OverrideRoutes>(repositories, context.services.find<hub::HubService>());
    const auto add = [&](verb::verb method, std::string_view pattern, OverrideSurface kind,
                         HandlerResult (OverrideRoutes::*handler)(Request&, OverrideSurface) const) {
        // Captures by value because the handler outlives this scope; capturing kind or the method
        // pointer by reference would leave them dangling once registration ends.
        context.router.add(method, pattern, [routes, handler, kind](Request& request) {
            return (*routes.*handler)(request, kind);
        });
    };
    // The surface kind is fixed by the route and must match the path parameter: surfaceOf() reads
    // channelId for a channel and categoryId for a category.
    const auto channel = OverrideSurface::channel;
    const auto category = OverrideSurface::category;
    add(verb::verb::get, "/api/servers/:serverId/channels/:channelId/permissions", channel,
        &OverrideRoutes::list);
    add(verb::verb::put, "/api/servers/:serverId/channels/:channelId/permissions", channel,
        &OverrideRoutes::replace);
    add(verb::verb::get, "/api/servers/:serverId/categories/:categoryId/permissions", category,
        &OverrideRoutes::list);
    add(verb::verb::put, "/api/servers/:serverId/categories/:categoryId/permissions", category,
        &OverrideRoutes::replace);
}

}  // namespace parlune::service::servers
