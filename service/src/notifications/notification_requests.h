#pragma once

// The inputs of the notification routes, checked: a bad one is answered with a validation error naming
// the field, and nothing is read or written.

#include <boost/json/object.hpp>
#include <cstddef>
#include <expected>
#include <optional>

#include "http/api_error.h"
#include "http/request.h"
#include "notifications/notification_repository.h"

namespace parlune::service::notifications {

inline constexpr std::size_t kDefaultPageSize = 50;
inline constexpr std::size_t kMaxPageSize = 100;
inline constexpr std::size_t kMaxIdsPerMark = 500;

struct PageRequest {
    std::size_t limit = kDefaultPageSize;
    std::optional<std::int64_t> beforeId;  // the nextCursor of the previous page
};

// Query `limit` (1 to 100, 50 when absent) and `before` (a notification id, absent for the first page).
std::expected<PageRequest, http::ApiError> readPageRequest(const http::Request& request);

// Exactly one of {notificationIds: [ids]}, {channelId}, {conversationId}, {markAll: true}.
std::expected<ReadTarget, http::ApiError> readTarget(const boost::json::object& body);

}  // namespace parlune::service::notifications
