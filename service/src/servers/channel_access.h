#pragma once

// What one member may do in one channel. Other domains (messages, voice) ask here rather than reading
// roles and overrides themselves, so there is one evaluation of permissions in the service.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "servers/channel_repository.h"
#include "servers/member_permissions.h"

namespace parlune::service::servers {

struct ChannelAccess {
    ChannelRow channel;
    std::int64_t ownerId = 0;
    std::vector<std::string_view> serverPermissions;   // the member's server-wide list
    std::vector<std::string_view> channelPermissions;  // effective in this channel

    // Whether the member holds `permission` in the channel; Administrator there counts as every one.
    [[nodiscard]] bool may(std::string_view permission) const;
};

class ChannelAccessResolver {
  public:
    virtual ~ChannelAccessResolver() = default;

    // Nothing when the channel does not exist or the user is not a member of its server.
    virtual std::expected<std::optional<ChannelAccess>, db::DbError> resolve(std::int64_t channelId,
                                                                             std::int64_t userId) const = 0;
    // The members of the channel's server who may view it; empty when there is no such channel.
    virtual std::expected<std::vector<std::int64_t>, db::DbError> viewers(std::int64_t channelId) const = 0;
};

std::shared_ptr<ChannelAccessResolver> makeChannelAccessResolver(
    std::shared_ptr<PermissionEvaluator> evaluator, std::shared_ptr<ChannelRepository> channels);

}  // namespace parlune::service::servers
