#pragma once

#include <memory>

#include "users/users_domain.h"

namespace parlune::service::users {

// When the hub is already provided: announces presence as users' first hub connection opens and their
// last one closes, and lets the hub name typing users. Without a hub there is nothing to hook.
void attachHubHooks(const std::shared_ptr<UsersDomain>& domain);

}  // namespace parlune::service::users
