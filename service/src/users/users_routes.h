#pragma once

#include "app/app_context.h"

namespace parlune::service::users {

// The users domain: the own account under /api/users/me (profile, presence, avatar, emojis), other
// users' profile summaries and private notes, and the hub's presence and typing hooks. Registered after
// auth (it relies on the authenticator) and after hub (it hooks into it when present).
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::users
