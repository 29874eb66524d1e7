#include "friends/friends_domain.h"

#include <memory>

#include "db/api_failure.h"
#include "friends/friend_repository.h"
#include "friends/friend_user_relations.h"
#include "friends/friends_json.h"
#include "http/json_util.h"
#include "users/user_relations.h"

namespace parlune::service::friends {

void registerRoutes(app::AppContext& context) {
    std::shared_ptr<FriendRepository> repository = makeSqliteFriendRepository(context.database);
    context.services.provide(repository);
    // Friendships join what the domains before this one say about two users (shared servers, emojis).
    context.services.provide<users::UserRelations>(
        makeFriendUserRelations(users::findUserRelations(context.services), repository));

    context.router.add(
        boost::beast::http::verb::get, "/api/friends",
        [repository, &services = context.services](http::Request& request) -> http::HandlerResult {
            // The router runs this only for signed-in requests.
            const auto userId = request.callerId();
            auto overview = repository->overview(userId);
            if (!overview) return std::unexpected(db::apiFailure("friends", overview.error()));
            return http::Response::json(overviewJson(*overview, services));
        });
}

}  // namespace parlune::service::friends
