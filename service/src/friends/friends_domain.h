#pragma once

#include "app/app_context.h"

namespace parlune::service::friends {

// Friendships, friend requests and blocks: GET /api/friends (the overview). Provides the
// FriendRepository to the domains after it (the demo seed), and adds friendships to the UserRelations
// that profiles read.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::friends
