/*
 * Checks the input of the notification routes before the repository is asked for anything.
 * readPageRequest turns the query string into a page size and cursor; readTarget turns a JSON body
 * into the one ReadTarget alternative it names, leaving the id list to readIds. Each reader stops
 * at its first problem and returns a validation error that carries the field at fault.
 */
#include "notifications/notification_requests.h"

#include <array>
#include <charconv>
#include <string_view>

#include "http/json_util.h"

namespace parlune::service::notifications {
namespace {

using http::ApiError;

// The order decides which field is blamed when several are sent: readTarget reports the second one
// it meets here, whatever the order in the body. A body with markAll and channelId is blamed on
// markAll.
constexpr std::array<std::string_view, 4> kTargetFields = {"notificationIds", "channelId", "conversationId",
                                                           "markAll"};

std::expected<std::int64_t, ApiError> requireId(const boost::json::object& body, std::string_view field) {
    auto text = http::requireString(body, field);
    if (!text) return std::unexpected(text.error());
    const auto id = http::idFromString(*text);
    if (!id)
        return std::unexpected(ApiError::validation(field, "\"" + std::string(field) + "\" is not an id."));
    return *id;
}

// All or nothing: one bad entry refuses the whole list, so a caller never gets a partial mark.
// Duplicate ids are kept and count towards the limit.
std::expected<ReadTarget, ApiError> readIds(const boost::json::object& body) {
    auto list = http::requireArray(body, "notificationIds");
    if (!list) return std::unexpected(list.error());
    const auto invalid = [](std::string message) {
        return ApiError::validation("notificationIds", std::move(message));
    };
    if ((*list)->empty()) return std::unexpected(invalid("\"notificationIds\" names no notification."));
    if ((*list)->size() > kMaxIdsPerMark) {
        return std::unexpected(
            invalid("At most " + std::to_string(kMaxIdsPerMark) + " notifications at once."));
    }
    SomeNotifications some;
    some.ids.reserve((*list)->size());
    for (const auto& item : **list) {
        // The type is tested first because as_string throws on a value of another kind. An id sent
        // as a JSON number is therefore refused, not converted.
        const auto id = item.is_string() ? http::idFromString(item.as_string()) : std::nullopt;
        if (!id) return std::unexpected(invalid("Every entry of \"notificationIds\" must be an id."));
        some.ids.push_back(*id);
    }
    return some;
}

}  // namespace

std::expected<PageRequest, ApiError> readPageRequest(const http::Request& request) {
    PageRequest page;
    if (const auto limit = request.query("limit")) {
        std::size_t value = 0;
        const auto* end = limit->data() + limit->size();
        const auto [rest, ec] = std::from_chars(limit->data(), end, value);
        // from_chars stops at the first character it can't use, so "20x" parses as 20 and only the
        // rest != end test refuses it. Empty text, a sign and a number too large for size_t are
        // caught by ec.
        if (ec != std::errc{} || rest != end || value < 1 || value > kMaxPageSize) {
            return std::unexpected(ApiError::validation(
                "limit", "\"limit\" must be a whole number from 1 to " + std::to_string(kMaxPageSize) + "."));
        }
        page.limit = value;
    }
    if (const auto before = request.query("before")) {
        page.beforeId = http::idFromString(*before);
        // An empty beforeId means the first page, so a cursor that fails to parse must be refused
        // here or the caller would be sent back to the start.
        if (!page.beforeId)
            return std::unexpected(ApiError::validation("before", "\"before\" is not an id."));
    }
    return page;
}

std::expected<ReadTarget, ApiError> readTarget(const boost::json::object& body) {
    std::optional<std::string_view> chosen;
    for (const auto field : kTargetFields) {
        // Presence counts, not value: {"channelId": null, "markAll": true} names two targets and
        // is refused.
        if (!body.contains(field)) continue;
        if (chosen) {
            return std::unexpected(ApiError::validation(
                field,
                "Send only one of \"notificationIds\", \"channelId\", \"conversationId\" and \"markAll\"."));
        }
        chosen = field;
    }
    if (!chosen) {
        return std::unexpected(ApiError::validation(
            "notificationIds",
            "Say what to mark: \"notificationIds\", \"channelId\", \"conversationId\" or \"markAll\"."));
    }
    if (*chosen == "notificationIds") return readIds(body);
    if (*chosen == "channelId") {
        auto id = requireId(body, "channelId");
        if (!id) return std::unexpected(id.error());
        return ChannelNotifications{*id};
    }
    if (*chosen == "conversationId") {
        auto id = requireId(body, "conversationId");
        if (!id) return std::unexpected(id.error());
        return ConversationNotifications{*id};
    }
    // Only markAll is left at this point. False is refused, since it would name no notification at
    // all.
    auto all = http::requireBool(body, "markAll");
    if (!all) return std::unexpected(all.error());
    if (!*all) return std::unexpected(ApiError::validation("markAll", "\"markAll\" can only be true."));
    return AllNotifications{};
}

}  // namespace parlune::service::notifications
