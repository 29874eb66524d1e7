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
        case OverrideTarget::everyone:
            break;
    }
    return "Everyone";
}

boost::json::array namesArray(const std::vector<std::string>& names) {
    boost::json::array array;
    for (const auto name : inCanonicalOrder(names)) array.emplace_back(name);
    return array;
}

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

// The channel or category of the path, checked to belong to the server.
struct Surface {
    OverrideSurface kind = OverrideSurface::channel;
    std::int64_t id = 0;
};

class OverrideRoutes {
  public:
    OverrideRoutes(OverrideRouteRepositories repositories, std::shared_ptr<hub::HubService> hub)
        : repositories_(std::move(repositories)), change_(repositories_.permissions, std::move(hub)) {}

    HandlerResult list(Request& request, OverrideSurface kind) const {
        auto editor = editorOf(request);
        if (!editor) return std::unexpected(editor.error());
        auto surface = surfaceOf(request, editor->serverId(), kind);
        if (!surface) return std::unexpected(surface.error());
        auto rules = repositories_.overrides->rules(surface->kind, surface->id);
        if (!rules) return std::unexpected(storageFailed(rules.error()));
        boost::json::array answer;
        for (const auto& rule : *rules) answer.emplace_back(ruleJson(rule));
        return Response::json(answer);
    }

    HandlerResult replace(Request& request, OverrideSurface kind) const {
        auto editor = editorOf(request);
        if (!editor) return std::unexpected(editor.error());
        auto surface = surfaceOf(request, editor->serverId(), kind);
        if (!surface) return std::unexpected(surface.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto rules = readOverrideRules(*body);
        if (!rules) return std::unexpected(rules.error());
        if (auto known = checkTargets(editor->serverId(), *rules); !known)
            return std::unexpected(known.error());
        if (auto granted = checkGrants(*editor, *surface, *rules); !granted)
            return std::unexpected(granted.error());

        auto done = change_.run(editor->serverId(), [&] {
            return repositories_.overrides->replace(editor->serverId(), surface->kind, surface->id, *rules);
        });
        if (!done) return std::unexpected(done.error());
        return Response::noContent();
    }

  private:
    std::expected<MemberPermissions, ApiError> editorOf(const Request& request) const {
        auto member = callerIn(*repositories_.permissions, request);
        if (!member) return std::unexpected(member.error());
        if (!holds(member->server, "EditChannels") && !holds(member->server, "ManageRoles"))
            return std::unexpected(ApiError::forbidden());
        return member;
    }

    std::expected<Surface, ApiError> surfaceOf(const Request& request, std::int64_t serverId,
                                               OverrideSurface kind) const {
        if (kind == OverrideSurface::channel) {
            const auto id = http::idFromString(request.pathParam("channelId"));
            if (!id) return std::unexpected(ApiError::notFound("The channel was not found."));
            auto channel = repositories_.channels->findChannel(*id);
            if (!channel) return std::unexpected(storageFailed(channel.error()));
            if (!*channel || (*channel)->serverId != serverId)
                return std::unexpected(ApiError::notFound("The channel was not found."));
            return Surface{kind, *id};
        }
        const auto id = http::idFromString(request.pathParam("categoryId"));
        auto categories = repositories_.channels->categories(serverId);
        if (!categories) return std::unexpected(storageFailed(categories.error()));
        if (!id || std::ranges::find(*categories, *id, &CategoryRow::id) == categories->end())
            return std::unexpected(ApiError::notFound("The category was not found."));
        return Surface{kind, *id};
    }

    // Role rules name one of the server's own roles (not the built-in one: that is the Everyone rule);
    // member rules name a member.
    std::expected<void, ApiError> checkTargets(std::int64_t serverId,
                                               const std::vector<OverrideRule>& rules) const {
        auto roles = repositories_.members->roles(serverId);
        if (!roles) return std::unexpected(storageFailed(roles.error()));
        auto members = repositories_.members->members(serverId);
        if (!members) return std::unexpected(storageFailed(members.error()));
        for (const auto& rule : rules) {
            if (rule.roleId) {
                const auto role = std::ranges::find(*roles, *rule.roleId, &RoleRow::id);
                if (role == roles->end() || role->isSystemDefault)
                    return std::unexpected(ApiError::validation("targetRoleId", "The role was not found."));
            }
            if (rule.userId &&
                std::ranges::find(*members, *rule.userId, &MemberRow::userId) == members->end())
                return std::unexpected(ApiError::validation("targetUserId", "The member was not found."));
        }
        return {};
    }

    // Nobody hands out through a rule what they do not hold themselves, unless the same target was
    // allowed it already.
    std::expected<void, ApiError> checkGrants(const MemberPermissions& editor, const Surface& surface,
                                              const std::vector<OverrideRule>& rules) const {
        auto stored = repositories_.overrides->rules(surface.kind, surface.id);
        if (!stored) return std::unexpected(storageFailed(stored.error()));
        const RoleActor actor{editor.isOwner(), editor.server, 0};
        for (const auto& rule : rules) {
            const auto before = std::ranges::find_if(
                *stored, [&](const StoredOverrideRule& old) { return sameTarget(old.rule, rule); });
            const auto current = before == stored->end() ? std::vector<std::string>{} : before->rule.allow;
            if (auto refused = ungrantable(actor, current, rule.allow); !refused.empty())
                return std::unexpected(cannotGrant(refused, "You cannot allow permissions you do not hold."));
        }
        return {};
    }

    OverrideRouteRepositories repositories_;
    PermissionChange change_;
};

}  // namespace

void registerOverrideRoutes(app::AppContext& context, const OverrideRouteRepositories& repositories) {
    auto routes = std::make_shared<OverrideRoutes>(repositories, context.services.find<hub::HubService>());
    const auto add = [&](verb::verb method, std::string_view pattern, OverrideSurface kind,
                         HandlerResult (OverrideRoutes::*handler)(Request&, OverrideSurface) const) {
        context.router.add(method, pattern, [routes, handler, kind](Request& request) {
            return (*routes.*handler)(request, kind);
        });
    };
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
