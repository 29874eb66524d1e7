#pragma once

#include "app/app_context.h"
#include "auth/clock.h"

namespace parlune::service::storage {

struct StorageOptions {
    auth::WallClock wallClock = auth::systemWallClock();  // policy, link and upload expiry; tests move it
};

// The storage domain: provides UploadService, serves uploads, stored objects and the desktop update feed,
// and sweeps away uploads never attached to anything.
void registerRoutes(app::AppContext& context);

// The same domain with chosen options.
app::DomainSetup domainWith(StorageOptions options);

}  // namespace parlune::service::storage
