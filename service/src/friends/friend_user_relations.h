#pragma once

#include <memory>

#include "friends/friend_repository.h"
#include "users/user_relations.h"

namespace parlune::service::friends {

// The user relations with friendships filled in: whether two users are friends (since when, and their
// direct conversation), the friends they share, blocks, and whether one may see the other's presence.
// Everything else is answered by `others`.
std::shared_ptr<users::UserRelations> makeFriendUserRelations(
    std::shared_ptr<const users::UserRelations> others, std::shared_ptr<FriendRepository> repository);

}  // namespace parlune::service::friends
