/*
 * Answers what a member may do in a channel by joining two lookups: the channel repository turns
 * the channel id into its row and server, and the evaluator then works out permissions in that
 * server. A database failure travels up as an error, while an unknown channel or a non-member
 * comes back as an empty result, so callers must test both layers.
 */
#include "servers/channel_access.h"

namespace parlune::service::servers {

bool ChannelAccess::may(std::string_view permission) const {
    return allows(channelPermissions, permission);
}

namespace {

class EvaluatedChannelAccess final : public ChannelAccessResolver {
  public:
    EvaluatedChannelAccess(std::shared_ptr<PermissionEvaluator> evaluator,
                           std::shared_ptr<ChannelRepository> channels)
        : evaluator_(std::move(evaluator)), channels_(std::move(channels)) {}

    std::expected<std::optional<ChannelAccess>, db::DbError> resolve(std::int64_t channelId,
                                                                     std::int64_t userId) const override {
        auto channel = channels_->findChannel(channelId);
        if (!channel) return std::unexpected(channel.error());
        if (!*channel) return std::nullopt;
        auto member = evaluator_->forMember((*channel)->serverId, userId);
        if (!member) return std::unexpected(member.error());
        if (!*member) return std::nullopt;
        // Evaluate before building the result: inChannel() reads the channel row and the
        // server-wide list, and the return statement moves both away.
        auto inChannel = (*member)->inChannel(**channel);
        return ChannelAccess{std::move(**channel), (*member)->view.server.ownerId,
                             std::move((*member)->server), std::move(inChannel)};
    }

    std::expected<std::vector<std::int64_t>, db::DbError> viewers(std::int64_t channelId) const override {
        auto channel = channels_->findChannel(channelId);
        if (!channel) return std::unexpected(channel.error());
        // An unknown channel gives an empty list rather than an error, so callers cannot tell it
        // from a channel nobody may view.
        if (!*channel) return std::vector<std::int64_t>{};
        return evaluator_->viewersOf(**channel);
    }

  private:
    std::shared_ptr<PermissionEvaluator> evaluator_;
    std::shared_ptr<ChannelRepository> channels_;
};

}  // namespace

std::shared_ptr<ChannelAccessResolver> makeChannelAccessResolver(
    std::shared_ptr<PermissionEvaluator> evaluator, std::shared_ptr<ChannelRepository> channels) {
    return std::make_shared<EvaluatedChannelAccess>(std::move(evaluator), std::move(channels));
}

}  // namespace parlune::service::servers
