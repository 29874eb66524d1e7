#pragma once

#include "app/app_context.h"

namespace parlune::service::storage {

// The storage domain: provides UploadService, and serves uploads, stored objects and the desktop
// update feed.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::storage
