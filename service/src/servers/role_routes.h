#pragma once

// Role administration: create, edit, delete and reorder roles, and set a member's roles. Each change
// follows the hierarchy of role_hierarchy.h and announces itself through PermissionChange.

#include <memory>

#include "app/app_context.h"
#include "servers/member_permissions.h"
#include "servers/member_repository.h"
#include "servers/role_repository.h"

namespace parlune::service::servers {

struct RoleRouteRepositories {
    std::shared_ptr<MemberRepository> members;
    std::shared_ptr<RoleRepository> roles;
    std::shared_ptr<PermissionEvaluator> permissions;
};

void registerRoleRoutes(app::AppContext& context, const RoleRouteRepositories& repositories);

}  // namespace parlune::service::servers
