#pragma once

#include "app/app_context.h"

namespace parlune::service::app {

// Routes of the frame itself: GET /api/health.
void registerFrameRoutes(AppContext& context);

}  // namespace parlune::service::app
