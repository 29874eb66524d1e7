/*
 * Turns a finished change to a friendship or block into hub messages for the two users involved,
 * and into a stored notification for one of them. Each hub message is published once per user,
 * addressed by the id as a string, with its payload as the single element of an argument array.
 * The methods return nothing, so a caller cannot tell whether a message went out and must complete
 * its own storage work first.
 */
#include "friends/friend_events.h"

#include <boost/json/array.hpp>
#include <chrono>
#include <iostream>

#include "app/service_registry.h"
#include "http/json_util.h"
#include "hub/hub_service.h"
#include "notifications/notification_delivery.h"

namespace parlune::service::friends {

void FriendEvents::friendshipUpdated(const FriendshipPair& pair, std::string_view state,
                                     const std::optional<std::int64_t>& directConversationId) const {
    boost::json::object payload{{"friendshipId", http::idToString(pair.friendshipId)},
                                {"requesterId", http::idToString(pair.requesterId)},
                                {"addresseeId", http::idToString(pair.addresseeId)},
                                {"state", state}};
    // Without a conversation the key is absent rather than null, so a reader has to test for its
    // presence.
    if (directConversationId) payload["directConversationId"] = http::idToString(*directConversationId);
    toBoth(pair.requesterId, pair.addresseeId, "FriendshipUpdated", payload);
}

void FriendEvents::friendshipRemoved(std::int64_t userId, std::int64_t otherId) const {
    const auto hub = services_.find<hub::HubService>();
    if (!hub) return;
    // The two payloads differ, so toBoth does not fit: for users 3 and 8, user 3 is told about 8
    // and user 8 about 3.
    const auto tell = [&hub](std::int64_t to, std::int64_t about) {
        hub->publisher().publishToUser(
            http::idToString(to), "FriendshipRemoved",
            boost::json::array{boost::json::object{{"userId", http::idToString(about)}}});
    };
    tell(userId, otherId);
    tell(otherId, userId);
}

void FriendEvents::blockUpdated(std::int64_t blockerId, std::int64_t blockedId, bool isBlocked) const {
    toBoth(blockerId, blockedId, "UserBlockUpdated",
           {{"blockerId", http::idToString(blockerId)},
            {"blockedId", http::idToString(blockedId)},
            {"isBlocked", isBlocked}});
}

void FriendEvents::notify(std::int64_t userId, std::string_view type, std::int64_t actorId,
                          std::int64_t friendshipId) const {
    const auto repository = services_.find<notifications::NotificationRepository>();
    if (!repository) return;
    notifications::NotificationContent content;
    content.type = std::string(type);
    content.actorId = actorId;
    content.friendshipId = friendshipId;
    // Unlike the repository, the hub may be missing here: a null pointer is then passed on, and
    // the notification is still handed over for storing.
    const auto hub = services_.find<hub::HubService>();
    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    // The friendship is stored already; a lost notification must not undo it.
    if (auto delivered = notifications::deliverNotification(*repository, hub.get(), userId, content, now);
        !delivered) {
        std::cerr << "[friends] " << type << " notification not stored: " << delivered.error().message
                  << '\n';
    }
}

void FriendEvents::toBoth(std::int64_t first, std::int64_t second, std::string_view event,
                          const boost::json::object& payload) const {
    const auto hub = services_.find<hub::HubService>();
    if (!hub) return;
    // Built once and sent to both sides, so the payload must read correctly from either one.
    const boost::json::array arguments{payload};
    hub->publisher().publishToUser(http::idToString(first), event, arguments);
    hub->publisher().publishToUser(http::idToString(second), event, arguments);
}

}  // namespace parlune::service::friends
