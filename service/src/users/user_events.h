#pragma once

// The hub events about a user that the users domain announces. Without a hub nothing is sent.

#include <string>
#include <string_view>

#include "users/user_record.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::users {

class UserEvents {
  public:
    // Reads the hub and the relations from `services` at each call.
    explicit UserEvents(const app::ServiceRegistry& services) : services_(services) {}

    // PresenceChanged {userId, status} to the group of every server the user belongs to, and
    // FriendPresenceChanged with the same to each of their friends.
    void presenceChanged(const std::string& userId, std::string_view status) const;
    // UserProfileUpdated {userId, username, displayName, avatarUrl} to the user's own group (their other
    // devices) and to their servers' groups.
    void profileUpdated(const UserRecord& user) const;

  private:
    const app::ServiceRegistry& services_;
};

}  // namespace parlune::service::users
