#pragma once

// What the friends domain tells people on the hub and in their notifications. The hub and the
// notifications domain are looked up at each call (notifications registers after friends); without them
// nothing is sent.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "friends/friend_repository.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::friends {

class FriendEvents {
  public:
    explicit FriendEvents(const app::ServiceRegistry& services) : services_(services) {}

    // FriendshipUpdated {friendshipId, requesterId, addresseeId, state, directConversationId when given}
    // to both sides.
    void friendshipUpdated(const FriendshipPair& pair, std::string_view state,
                           const std::optional<std::int64_t>& directConversationId = std::nullopt) const;
    // FriendshipRemoved {userId: the other one} to each side.
    void friendshipRemoved(std::int64_t userId, std::int64_t otherId) const;
    // UserBlockUpdated {blockerId, blockedId, isBlocked} to both.
    void blockUpdated(std::int64_t blockerId, std::int64_t blockedId, bool isBlocked) const;
    // A notification of `type` ("friend_request_received", ...) for `userId` from `actorId`.
    void notify(std::int64_t userId, std::string_view type, std::int64_t actorId,
                std::int64_t friendshipId) const;

  private:
    void toBoth(std::int64_t first, std::int64_t second, std::string_view event,
                const boost::json::object& payload) const;

    const app::ServiceRegistry& services_;
};

}  // namespace parlune::service::friends
