#pragma once

// What the users domain shows about a person but does not own: shared servers, friendship, the custom
// emojis one may use. The servers and friends domains provide an implementation through the service
// registry; until one is provided, every answer is empty (no servers, no friends, no emojis).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::users {

struct MutualServer {
    std::string serverId;
    std::string name;
    std::optional<std::string> iconUrl;
    std::int64_t memberCount = 0;
};

struct MutualFriend {
    std::string userId;
    std::string username;
    std::string displayName;
    std::optional<std::string> avatarUrl;
};

struct Friendship {
    std::string friendsSince;  // ISO-8601
    std::optional<std::string> directConversationId;
};

// A custom emoji of one of the user's servers, usable outside that server (in conversations).
struct UsableEmoji {
    std::string id;
    std::string name;
    std::string imageUrl;
    bool isAnimated = false;
    std::string sourceServerId;
    std::string sourceServerName;
};

// Ids are the string ids of the API. Implementations must be thread-safe: they are called from request
// handlers and from hub presence callbacks.
class UserRelations {
  public:
    virtual ~UserRelations() = default;

    // Servers both users belong to; for viewer == other, all of the viewer's servers.
    [[nodiscard]] virtual std::vector<MutualServer> mutualServers(const std::string& viewerId,
                                                                  const std::string& otherId) const = 0;
    // Friends both users have; for viewer == other, all of the viewer's friends.
    [[nodiscard]] virtual std::vector<MutualFriend> mutualFriends(const std::string& viewerId,
                                                                  const std::string& otherId) const = 0;
    // The friendship of the two users, when they are friends.
    [[nodiscard]] virtual std::optional<Friendship> friendship(const std::string& viewerId,
                                                               const std::string& otherId) const = 0;
    // Whether the viewer may see the other's presence: themselves, a friend, or someone they share a server
    // or a conversation with. Everyone else reads as offline.
    [[nodiscard]] virtual bool seesPresenceOf(const std::string& viewerId,
                                              const std::string& otherId) const = 0;
    // Whether `blockerId` has blocked `blockedId`.
    [[nodiscard]] virtual bool blocks(const std::string& blockerId, const std::string& blockedId) const = 0;
    [[nodiscard]] virtual std::vector<UsableEmoji> usableEmojis(const std::string& userId) const = 0;
    // Every server the user is a member of: where their presence and profile changes are announced.
    [[nodiscard]] virtual std::vector<std::string> serverIdsOf(const std::string& userId) const = 0;
};

// The answers while no other domain knows better: nobody shares anything with anyone.
class NoUserRelations final : public UserRelations {
  public:
    std::vector<MutualServer> mutualServers(const std::string&, const std::string&) const override {
        return {};
    }
    std::vector<MutualFriend> mutualFriends(const std::string&, const std::string&) const override {
        return {};
    }
    std::optional<Friendship> friendship(const std::string&, const std::string&) const override { return {}; }
    bool seesPresenceOf(const std::string& viewerId, const std::string& otherId) const override {
        return viewerId == otherId;
    }
    bool blocks(const std::string&, const std::string&) const override { return false; }
    std::vector<UsableEmoji> usableEmojis(const std::string&) const override { return {}; }
    std::vector<std::string> serverIdsOf(const std::string&) const override { return {}; }
};

// The registered UserRelations, or the empty answers of NoUserRelations. Looked up at call time, so a
// domain registered after users can still provide it.
std::shared_ptr<const UserRelations> findUserRelations(const app::ServiceRegistry& services);

}  // namespace parlune::service::users
