/*
 * Serves the notification centre over HTTP. Each handler takes the caller's id from the request,
 * so users reach only their own notifications, then goes through the input readers, the repository
 * and the JSON writers in that order. A failure at any step is returned at once as an API error.
 * Marking as read also publishes the fresh counts to the user's hub group when something changed.
 * registerRoutes builds the repository, offers it to other domains and ties the handlers to their
 * paths.
 */
#include "notifications/notifications_domain.h"

#include <boost/json/array.hpp>
#include <chrono>
#include <memory>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "hub/groups.h"
#include "hub/hub_service.h"
#include "notifications/notification_json.h"
#include "notifications/notification_repository.h"
#include "notifications/notification_requests.h"

namespace parlune::service::notifications {
namespace {

namespace verb = boost::beast::http;
using http::HandlerResult;
using http::Request;
using http::Response;

constexpr std::string_view kCountsUpdated = "NotificationCountsUpdated";

http::ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("notifications", error);
}

// One instance serves all four routes. It shares ownership of the repository but only refers to
// the service registry, which must outlive the routes.
class NotificationRoutes {
  public:
    NotificationRoutes(std::shared_ptr<NotificationRepository> repository,
                       const app::ServiceRegistry& services)
        : repository_(std::move(repository)), services_(services) {}

    // {notifications, nextCursor}: the cursor is the id to pass as `before` for the next page, null on the
    // last one.
    HandlerResult list(Request& request) const {
        auto page = readPageRequest(request);
        if (!page) return std::unexpected(page.error());
        // One more than asked tells whether another page follows.
        auto rows = repository_->list(request.callerId(), page->limit + 1, page->beforeId);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        // With a limit of 50 the query asks for 51. If 51 rows come back, the extra one is dropped
        // and the cursor is the id of the 50th; the next page takes ids below it and so begins
        // with the dropped row. If 50 or fewer come back, this is the last page.
        const bool more = rows->size() > page->limit;
        if (more) rows->resize(page->limit);
        boost::json::array notifications;
        notifications.reserve(rows->size());
        for (const auto& row : *rows) notifications.emplace_back(notificationJson(row));
        boost::json::value nextCursor = nullptr;
        // back() has a row to give, because the limit is at least 1 and `more` means it was
        // exceeded.
        if (more) nextCursor = boost::json::string(http::idToString(rows->back().id));
        return Response::json(boost::json::object{{"notifications", std::move(notifications)},
                                                  {"nextCursor", std::move(nextCursor)}});
    }

    HandlerResult unreadCount(Request& request) const {
        auto counts = repository_->counts(request.callerId());
        if (!counts) return std::unexpected(storageFailed(counts.error()));
        return Response::json(boost::json::object{{"unreadCount", counts->unreadCount}});
    }

    HandlerResult channelTagCounts(Request& request) const {
        auto counts = repository_->counts(request.callerId());
        if (!counts) return std::unexpected(storageFailed(counts.error()));
        // Built through countsJson so that the entries have the same form here as in the hub
        // event; the total is left behind.
        auto json = countsJson(*counts);
        return Response::json(boost::json::object{{"channelTagCounts", std::move(json["channelTagCounts"])}});
    }

    // Answers the counts after the mark; when anything changed, the user's connections hear them too.
    HandlerResult markRead(Request& request) const {
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto target = readTarget(*body);
        if (!target) return std::unexpected(target.error());
        const auto userId = request.callerId();
        auto changed =
            repository_->markRead(userId, *target, http::formatIsoTime(std::chrono::system_clock::now()));
        if (!changed) return std::unexpected(storageFailed(changed.error()));
        // Read after the update so that the answer already reflects it. This is a separate
        // repository call, so a notification that arrives in between is counted too.
        auto counts = repository_->counts(userId);
        if (!counts) return std::unexpected(storageFailed(counts.error()));
        auto json = countsJson(*counts);
        // Marking something already read changes no rows, so a repeated request answers with the
        // counts but sends no event.
        if (*changed > 0) {
            // Looked up on each request, so the hub need not be registered before these routes;
            // without one the mark still succeeds.
            if (auto hub = services_.find<hub::HubService>()) {
                hub->publisher().publishToGroup(hub::userGroup(http::idToString(userId)), kCountsUpdated,
                                                boost::json::array{json});
            }
        }
        return Response::json(json);
    }

  private:
    std::shared_ptr<NotificationRepository> repository_;
    const app::ServiceRegistry& services_;
};

}  // namespace

void registerRoutes(app::AppContext& context) {
    std::shared_ptr<NotificationRepository> repository = makeSqliteNotificationRepository(context.database);
    context.services.provide(repository);
    // Every route's lambda holds its own copy of this pointer, which keeps the handlers alive
    // after this function returns.
    auto routes = std::make_shared<NotificationRoutes>(repository, context.services);

    auto& router = context.router;
    router.add(verb::verb::get, "/api/notifications", [routes](Request& r) { return routes->list(r); });
    router.add(verb::verb::get, "/api/notifications/unread-count",
               [routes](Request& r) { return routes->unreadCount(r); });
    router.add(verb::verb::get, "/api/notifications/channel-tag-counts",
               [routes](Request& r) { return routes->channelTagCounts(r); });
    router.add(verb::verb::post, "/api/notifications/read",
               [routes](Request& r) { return routes->markRead(r); });
}

}  // namespace parlune::service::notifications
