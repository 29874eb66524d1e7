#pragma once

#include "app/app_context.h"
#include "auth/auth_options.h"

namespace parlune::service::auth {

// The auth domain with the service's defaults: sign-up, sign-in, hand-off, refresh and device sessions
// under /api/auth, the legal catalogue under /api/legal, the router's authenticator, and the
// auth::AccessVerifier in the service registry (for the hub).
void registerRoutes(app::AppContext& context);

// The same domain with chosen options (tests: a cheap password hash, a movable clock).
app::DomainSetup domainWith(AuthOptions options);

}  // namespace parlune::service::auth
