#pragma once

// The one way a domain gives someone a notification: stored, then shown on each of their devices.

#include <cstdint>
#include <expected>
#include <string>

#include "db/db_error.h"
#include "hub/hub_service.h"
#include "notifications/notification_repository.h"

namespace parlune::service::notifications {

// Stores an unread notification for `userId` and sends their devices NotificationCreated with it and
// NotificationCountsUpdated with their new counts. `hub` may be null: then it is only stored. Only a
// failure to store is an error; one to read it back leaves it for the next fetch of the centre.
std::expected<void, db::DbError> deliverNotification(NotificationRepository& repository, hub::HubService* hub,
                                                     std::int64_t userId, const NotificationContent& content,
                                                     const std::string& now);

}  // namespace parlune::service::notifications
