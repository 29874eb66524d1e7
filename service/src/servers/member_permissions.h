#pragma once

// Gathers what decides a member's permissions (their roles, the server's override rules) and hands it
// to the one evaluation in permissions.h. Every route and every other domain asks through here.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "servers/channel_repository.h"
#include "servers/member_repository.h"
#include "servers/override_repository.h"
#include "servers/permissions.h"
#include "servers/role_repository.h"
#include "servers/server_repository.h"

namespace parlune::service::servers {

// What one member holds in a server and, through inChannel(), in each of its channels.
struct MemberPermissions {
    MemberView view;
    OverrideSubject subject;
    std::vector<std::string_view> server;  // server-wide, in the canonical order
    ServerOverrides overrides;

    [[nodiscard]] std::int64_t serverId() const { return view.server.id; }
    [[nodiscard]] std::int64_t userId() const { return subject.userId; }
    [[nodiscard]] bool isOwner() const { return view.server.ownerId == subject.userId; }
    [[nodiscard]] std::vector<std::string_view> inChannel(const ChannelRow& channel) const;
    // What the member holds at the category itself: the server-wide list with the category's rules.
    [[nodiscard]] std::vector<std::string_view> inCategory(std::int64_t categoryId) const;
};

// Whether `permissions` grant `name`; Administrator among them grants every one.
bool allows(const std::vector<std::string_view>& permissions, std::string_view name);

class PermissionEvaluator {
  public:
    PermissionEvaluator(std::shared_ptr<ServerRepository> servers,
                        std::shared_ptr<ChannelRepository> channels,
                        std::shared_ptr<MemberRepository> members, std::shared_ptr<RoleRepository> roles,
                        std::shared_ptr<OverrideRepository> overrides);

    // Nothing when the user is not a member of the server.
    std::expected<std::optional<MemberPermissions>, db::DbError> forMember(std::int64_t serverId,
                                                                           std::int64_t userId) const;
    // Channel id → the members who may view the channel, for every channel of the server.
    std::expected<std::map<std::int64_t, std::set<std::int64_t>>, db::DbError> viewersByChannel(
        std::int64_t serverId) const;
    // The members who may view this one channel.
    std::expected<std::vector<std::int64_t>, db::DbError> viewersOf(const ChannelRow& channel) const;

  private:
    std::shared_ptr<ServerRepository> servers_;
    std::shared_ptr<ChannelRepository> channels_;
    std::shared_ptr<MemberRepository> members_;
    std::shared_ptr<RoleRepository> roles_;
    std::shared_ptr<OverrideRepository> overrides_;
};

}  // namespace parlune::service::servers
