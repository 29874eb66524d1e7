#pragma once

#include <boost/json/object.hpp>

#include "notifications/notification_repository.h"

namespace parlune::service::notifications {

// The notification wire form: id, type, the ids and names it points to, actor, title, body, isRead,
// createdAt, readAt.
boost::json::object notificationJson(const NotificationRow& notification);

// {unreadCount, channelTagCounts: [{channelId, count}]}: the counts answer and the payload of
// NotificationCountsUpdated.
boost::json::object countsJson(const Counts& counts);

}  // namespace parlune::service::notifications
