#pragma once

#include "app/app_context.h"

namespace parlune::service::friends {

// Friendships, friend requests and blocks: the overview, user search, requests and their answers,
// removing friends, blocking and unblocking, under /api/friends. Provides the FriendRepository (the
// domains that refuse blocked contact, the demo seed), and adds friendships, blocks and presence
// visibility to the UserRelations that profiles read.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::friends
