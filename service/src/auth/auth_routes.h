#pragma once

#include "app/app_context.h"
#include "auth/auth_options.h"

namespace parlune::service::auth {

// The auth domain with the service's settings: sign-up, sign-in, hand-off, refresh and device sessions
// under /api/auth, the legal catalogue under /api/legal, the router's authenticator, and in the service
// registry the auth::AccessVerifier (for the hub) and the auth::PasswordWorkers.
void registerRoutes(app::AppContext& context);

// The same domain with chosen options (tests: a cheap password hash, a movable clock).
app::DomainSetup domainWith(AuthOptions options);

}  // namespace parlune::service::auth
