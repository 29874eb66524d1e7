#pragma once

// What a member loads when opening a server, besides the server record: categories, channels,
// members and the member directory, roles, commands and the voice-state snapshot. Every
// route answers "server not found" to anyone who is not a member.

#include <memory>

#include "app/app_context.h"
#include "servers/channel_repository.h"
#include "servers/member_permissions.h"
#include "servers/member_repository.h"
#include "servers/server_repository.h"

namespace parlune::service::servers {

struct BundleRepositories {
    std::shared_ptr<ServerRepository> servers;
    std::shared_ptr<ChannelRepository> channels;
    std::shared_ptr<MemberRepository> members;
    std::shared_ptr<PermissionEvaluator> permissions;
};

// Registers the routes, and the rule for who may join a channel's hub group: a member of the channel's
// server who may view the channel.
void registerBundleRoutes(app::AppContext& context, const BundleRepositories& repositories);

}  // namespace parlune::service::servers
