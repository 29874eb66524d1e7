#pragma once

#include <memory>

#include "app/service_registry.h"
#include "friends/friend_events.h"
#include "friends/friend_repository.h"
#include "http/router.h"

namespace parlune::service::friends {

// The handlers of the friends routes; every one answers for the signed-in caller only.
class FriendRoutes {
  public:
    FriendRoutes(std::shared_ptr<FriendRepository> repository, const app::ServiceRegistry& services)
        : repository_(std::move(repository)), services_(services), events_(services) {}

    // GET /api/friends
    http::HandlerResult overview(http::Request& request) const;
    // GET /api/friends/search?q=
    http::HandlerResult search(http::Request& request) const;
    // POST /api/friends/requests {targetUserId}
    http::HandlerResult sendRequest(http::Request& request) const;
    // POST /api/friends/requests/:friendshipId/accept
    http::HandlerResult acceptRequest(http::Request& request) const;
    // POST /api/friends/requests/:friendshipId/reject
    http::HandlerResult rejectRequest(http::Request& request) const;
    // DELETE /api/friends/requests/:friendshipId
    http::HandlerResult cancelRequest(http::Request& request) const;
    // DELETE /api/friends/:userId
    http::HandlerResult removeFriend(http::Request& request) const;
    // POST /api/friends/blocks {targetUserId}
    http::HandlerResult block(http::Request& request) const;
    // DELETE /api/friends/blocks/:userId
    http::HandlerResult unblock(http::Request& request) const;

  private:
    std::shared_ptr<FriendRepository> repository_;
    const app::ServiceRegistry& services_;
    FriendEvents events_;
};

}  // namespace parlune::service::friends
