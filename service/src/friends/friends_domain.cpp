/*
 * Wires the friends domain into the service: it creates one repository, provides it and the
 * friendship-aware user relations through the registry, and adds the HTTP routes. The relations
 * are wrapped around whatever the registry holds at that moment, so domains that supply shared
 * servers or emojis have to register earlier.
 */
#include "friends/friends_domain.h"

#include <memory>

#include "friends/friend_repository.h"
#include "friends/friend_routes.h"
#include "friends/friend_user_relations.h"
#include "users/user_relations.h"

namespace parlune::service::friends {

void registerRoutes(app::AppContext& context) {
    using boost::beast::http::verb;
    using RouteHandler = http::HandlerResult (FriendRoutes::*)(http::Request&) const;

    std::shared_ptr<FriendRepository> repository = makeSqliteFriendRepository(context.database);
    context.services.provide(repository);
    // Friendships join what the domains before this one say about two users (shared servers, emojis).
    context.services.provide<users::UserRelations>(
        makeFriendUserRelations(users::findUserRelations(context.services), repository));

    auto routes = std::make_shared<FriendRoutes>(repository, context.services);
    const auto add = [&](verb method, std::string_view pattern, RouteHandler handler) {
        // The lambda copies the shared pointer, which keeps the handlers alive after this function
        // returns. They hold the registry by reference, so it must outlive the routes.
        context.router.add(method, pattern,
                           [routes, handler](http::Request& request) { return (*routes.*handler)(request); });
    };
    // Fixed segments before ":userId", which would match them too.
    add(verb::get, "/api/friends", &FriendRoutes::overview);
    add(verb::get, "/api/friends/search", &FriendRoutes::search);
    add(verb::post, "/api/friends/requests", &FriendRoutes::sendRequest);
    // The names after the colons must match those the handlers pass to pathId, "friendshipId" here
    // and "userId" below.
    add(verb::post, "/api/friends/requests/:friendshipId/accept", &FriendRoutes::acceptRequest);
    add(verb::post, "/api/friends/requests/:friendshipId/reject", &FriendRoutes::rejectRequest);
    add(verb::delete_, "/api/friends/requests/:friendshipId", &FriendRoutes::cancelRequest);
    add(verb::post, "/api/friends/blocks", &FriendRoutes::block);
    add(verb::delete_, "/api/friends/blocks/:userId", &FriendRoutes::unblock);
    add(verb::delete_, "/api/friends/:userId", &FriendRoutes::removeFriend);
}

}  // namespace parlune::service::friends
