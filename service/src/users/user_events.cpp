/*
 * Announces a user's presence and profile changes through the hub. Both methods look up the hub
 * first and return without one, then build a single JSON argument array and reuse it for each
 * recipient. The relations found through findUserRelations decide which servers and friends those
 * are.
 */
#include "users/user_events.h"

#include <boost/json/array.hpp>

#include "app/service_registry.h"
#include "http/json_util.h"
#include "hub/groups.h"
#include "hub/hub_service.h"
#include "users/user_json.h"
#include "users/user_relations.h"

namespace parlune::service::users {

void UserEvents::presenceChanged(const std::string& userId, std::string_view status) const {
    const auto hub = services_.find<hub::HubService>();
    if (!hub) return;
    const boost::json::array arguments{boost::json::object{{"userId", userId}, {"status", status}}};
    const auto relations = findUserRelations(services_);
    // `relations` is never null: without a provider it is the empty implementation, and both loops
    // run zero times.
    for (const auto& serverId : relations->serverIdsOf(userId)) {
        hub->publisher().publishToGroup(hub::serverGroup(serverId), "PresenceChanged", arguments);
    }
    // One's own mutual friends are all of one's friends.
    for (const auto& friendOf : relations->mutualFriends(userId, userId)) {
        hub->publisher().publishToUser(friendOf.userId, "FriendPresenceChanged", arguments);
    }
}

void UserEvents::profileUpdated(const UserRecord& user) const {
    const auto hub = services_.find<hub::HubService>();
    if (!hub) return;
    const std::string userId = http::idToString(user.id);
    const boost::json::array arguments{
        boost::json::object{{"userId", userId},
                            {"username", user.username},
                            {"displayName", user.displayName},
                            {"avatarUrl", http::nullableText(user.avatarUrl)}}};
    auto& publisher = hub->publisher();
    // Sent outside the loop, so a user without any server still has their own group told.
    publisher.publishToGroup(hub::userGroup(userId), "UserProfileUpdated", arguments);
    // serverIdsOf returns its vector by value, so the loop does not depend on the temporary
    // pointer.
    for (const auto& serverId : findUserRelations(services_)->serverIdsOf(userId)) {
        publisher.publishToGroup(hub::serverGroup(serverId), "UserProfileUpdated", arguments);
    }
}

}  // namespace parlune::service::users
