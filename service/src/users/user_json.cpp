/*
 * Builds the JSON view of an account and the presence shown in it. userJson takes its status from
 * effectivePresence, which asks the hub at that moment, so the same record can give different
 * output as connections come and go.
 */
#include "users/user_json.h"

#include "app/service_registry.h"
#include "http/json_util.h"
#include "hub/hub_service.h"

namespace parlune::service::users {
std::string effectivePresence(const UserRecord& user, const app::ServiceRegistry& services) {
    return effectivePresence(user.id, user.presencePreference, services);
}

std::string effectivePresence(std::int64_t userId, std::string_view preference,
                              const app::ServiceRegistry& services) {
    const auto hub = services.find<hub::HubService>();
    // A stored "idle" reads as "idle" while the user is connected and as "offline" otherwise.
    if (!hub || !hub->isConnected(http::idToString(userId))) return std::string(kOffline);
    return std::string(preference);
}

// passwordHash and avatarObjectKey are left out and must stay out of what the client reads.
boost::json::object userJson(const UserRecord& user, const app::ServiceRegistry& services) {
    return {
        {"id", http::idToString(user.id)},
        {"username", user.username},
        {"displayName", user.displayName},
        {"email", user.email},
        {"avatarUrl", http::nullableText(user.avatarUrl)},
        {"bannerUrl", http::nullableText(user.bannerUrl)},
        {"aboutMe", http::nullableText(user.aboutMe)},
        {"pronouns", http::nullableText(user.pronouns)},
        {"status", effectivePresence(user, services)},
        {"isPlatformAdmin", user.isPlatformAdmin},
        {"allowDirectMessagesFromNonFriends", user.allowDirectMessagesFromNonFriends},
    };
}

}  // namespace parlune::service::users
