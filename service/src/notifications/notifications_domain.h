#pragma once

#include "app/app_context.h"

namespace parlune::service::notifications {

// The notification centre: GET /api/notifications (paged), GET /api/notifications/unread-count, GET
// /api/notifications/channel-tag-counts and POST /api/notifications/read, which announces the new counts
// to the user's other devices with NotificationCountsUpdated. Provides the NotificationRepository.
void registerRoutes(app::AppContext& context);

}  // namespace parlune::service::notifications
