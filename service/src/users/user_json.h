#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "users/user_record.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::users {

// The presence others see: the chosen one while the user has a hub connection, offline otherwise (and
// always offline while no hub runs).
std::string effectivePresence(const UserRecord& user, const app::ServiceRegistry& services);
// The same for a user known only by id and chosen presence (a row of another domain's query).
std::string effectivePresence(std::int64_t userId, std::string_view preference,
                              const app::ServiceRegistry& services);

// The signed-in user as the client reads it: id, username, displayName, email, avatarUrl, bannerUrl,
// aboutMe, pronouns, status (effective), isPlatformAdmin, allowDirectMessagesFromNonFriends.
boost::json::object userJson(const UserRecord& user, const app::ServiceRegistry& services);

}  // namespace parlune::service::users
