#pragma once

// The permission override rules of channels and categories: read and replace a whole list. Both need
// ViewChannel and EditChannels or ManageRoles as evaluated at that channel or category; a replacement
// may change rules only for roles and members below the editor's own top role.

#include <memory>

#include "app/app_context.h"
#include "servers/channel_repository.h"
#include "servers/member_permissions.h"
#include "servers/member_repository.h"
#include "servers/override_repository.h"

namespace parlune::service::servers {

struct OverrideRouteRepositories {
    std::shared_ptr<ChannelRepository> channels;
    std::shared_ptr<MemberRepository> members;
    std::shared_ptr<OverrideRepository> overrides;
    std::shared_ptr<PermissionEvaluator> permissions;
};

void registerOverrideRoutes(app::AppContext& context, const OverrideRouteRepositories& repositories);

}  // namespace parlune::service::servers
