/*
 * Answers the users module's questions about how two people are related, using shared servers as
 * the only source. Ids arrive as text, are parsed for the repository and turned back into text in
 * the results. A malformed id or a failed lookup gives an empty answer instead of an error, since
 * the interface has no way to report one.
 */
#include "servers/server_user_relations.h"

#include <iostream>

#include "http/json_util.h"

namespace parlune::service::servers {
namespace {

class ServerUserRelations final : public users::UserRelations {
  public:
    explicit ServerUserRelations(std::shared_ptr<ServerRepository> repository)
        : repository_(std::move(repository)) {}

    // If either id is malformed, the repository is not asked at all.
    std::vector<users::MutualServer> mutualServers(const std::string& viewerId,
                                                   const std::string& otherId) const override {
        const auto viewer = http::idFromString(viewerId);
        const auto other = http::idFromString(otherId);
        if (!viewer || !other) return {};
        auto shared = repository_->mutualServers(*viewer, *other);
        if (!shared) return logged(shared.error(), std::vector<users::MutualServer>{});
        std::vector<users::MutualServer> result;
        for (const auto& server : *shared) {
            result.push_back(
                {http::idToString(server.serverId), server.name, server.iconUrl, server.memberCount});
        }
        return result;
    }

    // Friendships, blocks and emojis have no data behind them here, so these methods give fixed
    // empty or negative answers.
    std::vector<users::MutualFriend> mutualFriends(const std::string&, const std::string&) const override {
        return {};
    }
    std::optional<users::Friendship> friendship(const std::string&, const std::string&) const override {
        return {};
    }
    // People see their own presence without a lookup; others need at least one server in common. A
    // storage failure looks like no shared server and therefore hides the presence.
    bool seesPresenceOf(const std::string& viewerId, const std::string& otherId) const override {
        return viewerId == otherId || !mutualServers(viewerId, otherId).empty();
    }
    bool blocks(const std::string&, const std::string&) const override { return false; }
    std::vector<users::UsableEmoji> usableEmojis(const std::string&) const override { return {}; }

    // An empty list can mean no servers, a malformed id or a failed lookup; only the last of these
    // leaves a line in the log.
    std::vector<std::string> serverIdsOf(const std::string& userId) const override {
        const auto user = http::idFromString(userId);
        if (!user) return {};
        auto ids = repository_->serverIdsOf(*user);
        if (!ids) return logged(ids.error(), std::vector<std::string>{});
        std::vector<std::string> result;
        for (const auto id : *ids) result.push_back(http::idToString(id));
        return result;
    }

  private:
    // These answers feed announcements and profile cards; a storage failure shows as "nothing shared".
    template <typename T>
    static T logged(const db::DbError& error, T fallback) {
        // Written to stderr because the caller gets just the fallback and cannot tell that
        // something failed.
        std::cerr << "[servers] relation lookup failed: " << error.message << '\n';
        return fallback;
    }

    std::shared_ptr<ServerRepository> repository_;
};

}  // namespace

std::shared_ptr<users::UserRelations> makeServerUserRelations(std::shared_ptr<ServerRepository> repository) {
    return std::make_shared<ServerUserRelations>(std::move(repository));
}

}  // namespace parlune::service::servers
