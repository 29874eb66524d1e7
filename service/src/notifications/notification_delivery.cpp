#include "notifications/notification_delivery.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"
#include "notifications/notification_json.h"

namespace parlune::service::notifications {

std::expected<void, db::DbError> deliverNotification(NotificationRepository& repository, hub::HubService* hub,
                                                     std::int64_t userId, const NotificationContent& content,
                                                     const std::string& now) {
    auto id = repository.create(userId, content, now);
    if (!id) return std::unexpected(id.error());
    if (hub == nullptr) return {};
    // The newest notification older than id + 1 is the one just made.
    auto created = repository.list(userId, 1, *id + 1);
    auto counts = repository.counts(userId);
    if (!created || created->empty() || !counts) return {};
    const auto group = hub::userGroup(http::idToString(userId));
    hub->publisher().publishToGroup(group, "NotificationCreated",
                                    boost::json::array{notificationJson(created->front())});
    hub->publisher().publishToGroup(group, "NotificationCountsUpdated",
                                    boost::json::array{countsJson(*counts)});
    return {};
}

}  // namespace parlune::service::notifications
