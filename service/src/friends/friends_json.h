#pragma once

#include <boost/json/object.hpp>

#include "friends/friend_repository.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::friends {

// The FriendsOverview the client reads: friends, incomingRequests, outgoingRequests, blockedUsers,
// blockedByUsers.
boost::json::object overviewJson(const Overview& overview, const app::ServiceRegistry& services);
// A UserSearchResult: the person, relationshipState and friendshipId (null unless a request is pending).
boost::json::object searchResultJson(const SearchRow& row, const app::ServiceRegistry& services);

}  // namespace parlune::service::friends
