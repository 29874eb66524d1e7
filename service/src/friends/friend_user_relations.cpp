/*
 * Adds friendship knowledge to an existing UserRelations object by wrapping it. Questions about
 * shared servers, emojis and server ids go straight to the wrapped object, while those about
 * friends, blocks and presence go to the friend repository. The interface uses string ids and has
 * no way to report an error, so the repository-backed methods first convert both ids and then turn
 * an unreadable id or a storage failure into a plain fallback value.
 */
#include "friends/friend_user_relations.h"

#include <iostream>

#include "http/json_util.h"

namespace parlune::service::friends {
namespace {

class FriendUserRelations final : public users::UserRelations {
  public:
    FriendUserRelations(std::shared_ptr<const users::UserRelations> others,
                        std::shared_ptr<FriendRepository> repository)
        : others_(std::move(others)), repository_(std::move(repository)) {}

    std::vector<users::MutualServer> mutualServers(const std::string& viewerId,
                                                   const std::string& otherId) const override {
        return others_->mutualServers(viewerId, otherId);
    }

    std::vector<users::MutualFriend> mutualFriends(const std::string& viewerId,
                                                   const std::string& otherId) const override {
        const auto viewer = http::idFromString(viewerId);
        const auto other = http::idFromString(otherId);
        // An unreadable id looks the same as having no friends in common, and unlike a storage
        // failure it is not logged.
        if (!viewer || !other) return {};
        auto people = repository_->mutualFriends(*viewer, *other);
        // The fallback is spelled out with its type because logged deduces its return type from
        // it; a bare {} would not compile.
        if (!people) return logged(people.error(), std::vector<users::MutualFriend>{});
        std::vector<users::MutualFriend> result;
        result.reserve(people->size());
        for (const auto& person : *people) {
            result.push_back(
                {http::idToString(person.id), person.username, person.displayName, person.avatarUrl});
        }
        return result;
    }

    std::optional<users::Friendship> friendship(const std::string& viewerId,
                                                const std::string& otherId) const override {
        const auto viewer = http::idFromString(viewerId);
        const auto other = http::idFromString(otherId);
        if (!viewer || !other) return std::nullopt;
        auto found = repository_->friendship(*viewer, *other);
        if (!found) return logged(found.error(), std::optional<users::Friendship>{});
        // The outer layer was a storage failure, this inner one means the two are not friends.
        // Both reach the caller as nullopt, and only the log line tells them apart.
        if (!*found) return std::nullopt;
        // Stays empty for friends who have no direct conversation, so a friendship must not be
        // judged by this field.
        std::optional<std::string> directConversationId;
        if ((*found)->directConversationId)
            directConversationId = http::idToString(*(*found)->directConversationId);
        return users::Friendship{(*found)->friendsSince, std::move(directConversationId)};
    }

    // Friendships, shared servers and shared conversations are answered together by one query.
    bool seesPresenceOf(const std::string& viewerId, const std::string& otherId) const override {
        const auto viewer = http::idFromString(viewerId);
        const auto other = http::idFromString(otherId);
        if (!viewer || !other) return false;
        // The wrapped object is not asked, so this query alone has to cover shared servers too.
        auto shares = repository_->sharesPresence(*viewer, *other);
        if (!shares) return logged(shares.error(), false);
        return *shares;
    }

    bool blocks(const std::string& blockerId, const std::string& blockedId) const override {
        const auto blocker = http::idFromString(blockerId);
        const auto blocked = http::idFromString(blockedId);
        if (!blocker || !blocked) return false;
        auto state = repository_->blockState(*blocker, *blocked);
        if (!state) return logged(state.error(), false);
        // The state covers both directions as seen from the first id, and only that side counts
        // here. If 3 blocked 8, blocks("3", "8") is true and blocks("8", "3") is false, although
        // blockedByOther is then set.
        return state->blockedByUser;
    }

    std::vector<users::UsableEmoji> usableEmojis(const std::string& userId) const override {
        return others_->usableEmojis(userId);
    }

    std::vector<std::string> serverIdsOf(const std::string& userId) const override {
        return others_->serverIdsOf(userId);
    }

  private:
    // These answers feed profile cards; a storage failure shows as "not friends", "presence hidden" and
    // "not blocked".
    template <typename T>
    static T logged(const db::DbError& error, T fallback) {
        std::cerr << "[friends] relation lookup failed: " << error.message << '\n';
        return fallback;
    }

    // Both pointers are dereferenced without a check, so they must be set when the object is made.
    std::shared_ptr<const users::UserRelations> others_;
    std::shared_ptr<FriendRepository> repository_;
};

}  // namespace

std::shared_ptr<users::UserRelations> makeFriendUserRelations(
    std::shared_ptr<const users::UserRelations> others, std::shared_ptr<FriendRepository> repository) {
    return std::make_shared<FriendUserRelations>(std::move(others), std::move(repository));
}

}  // namespace parlune::service::friends
