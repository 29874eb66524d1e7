#include "servers/channel_access.h"

#include "servers/permissions.h"

namespace parlune::service::servers {

bool ChannelAccess::may(std::string_view permission) const {
    return holds(channelPermissions, "Administrator") || holds(channelPermissions, permission);
}

namespace {

class RepositoryChannelAccess final : public ChannelAccessResolver {
  public:
    RepositoryChannelAccess(std::shared_ptr<ServerRepository> servers,
                            std::shared_ptr<ChannelRepository> channels,
                            std::shared_ptr<MemberRepository> members)
        : servers_(std::move(servers)), channels_(std::move(channels)), members_(std::move(members)) {}

    std::expected<std::optional<ChannelAccess>, db::DbError> resolve(std::int64_t channelId,
                                                                     std::int64_t userId) const override {
        auto channel = channels_->findChannel(channelId);
        if (!channel) return std::unexpected(channel.error());
        if (!*channel) return std::nullopt;
        auto view = servers_->findForMember((*channel)->serverId, userId);
        if (!view) return std::unexpected(view.error());
        if (!*view) return std::nullopt;
        const auto ownerId = (*view)->server.ownerId;
        auto server = serverPermissions(ownerId == userId, (*view)->roleGrants);
        // Channels carry no overrides yet: a channel grants exactly the server-wide permissions.
        auto inChannel = server;
        return ChannelAccess{std::move(**channel), ownerId, std::move(server), std::move(inChannel)};
    }

    std::expected<std::vector<std::int64_t>, db::DbError> viewers(std::int64_t channelId) const override {
        auto channel = channels_->findChannel(channelId);
        if (!channel) return std::unexpected(channel.error());
        std::vector<std::int64_t> userIds;
        if (!*channel) return userIds;
        auto members = members_->members((*channel)->serverId);
        if (!members) return std::unexpected(members.error());
        for (const auto& member : *members) {
            auto access = resolve(channelId, member.userId);
            if (!access) return std::unexpected(access.error());
            if (*access && (*access)->may("ViewChannel")) userIds.push_back(member.userId);
        }
        return userIds;
    }

  private:
    std::shared_ptr<ServerRepository> servers_;
    std::shared_ptr<ChannelRepository> channels_;
    std::shared_ptr<MemberRepository> members_;
};

}  // namespace

std::shared_ptr<ChannelAccessResolver> makeChannelAccessResolver(std::shared_ptr<ServerRepository> servers,
                                                                 std::shared_ptr<ChannelRepository> channels,
                                                                 std::shared_ptr<MemberRepository> members) {
    return std::make_shared<RepositoryChannelAccess>(std::move(servers), std::move(channels),
                                                     std::move(members));
}

}  // namespace parlune::service::servers
