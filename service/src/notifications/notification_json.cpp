/*
 * Turns repository rows and counts into the JSON that clients receive. Absent values go out as
 * null instead of being left out, so a notification object has the same keys whatever its type.
 * Ids go out as text and counts as numbers.
 */
#include "notifications/notification_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"

namespace parlune::service::notifications {
namespace {

// A 64-bit id can exceed 2^53, beyond which a reader that keeps JSON numbers as doubles loses
// digits, so ids travel as strings.
boost::json::value optionalId(const std::optional<std::int64_t>& id) {
    if (!id) return nullptr;
    return boost::json::string(http::idToString(*id));
}

}  // namespace

boost::json::object notificationJson(const NotificationRow& notification) {
    const auto& content = notification.content;
    // Stays null when the row carries no actor. The stored content.actorId is not written out by
    // itself, so a client sees either the whole actor or none.
    boost::json::value actor = nullptr;
    if (notification.actor) {
        actor = boost::json::object{
            {"userId", http::idToString(notification.actor->userId)},
            {"displayName", notification.actor->displayName},
            {"avatarUrl", http::nullableText(notification.actor->avatarUrl)},
        };
    }
    return {
        {"id", http::idToString(notification.id)},
        {"type", content.type},
        {"friendshipId", optionalId(content.friendshipId)},
        {"serverId", optionalId(content.serverId)},
        {"serverName", http::nullableText(content.serverName)},
        {"channelId", optionalId(content.channelId)},
        {"channelName", http::nullableText(content.channelName)},
        {"messageId", optionalId(content.messageId)},
        {"conversationId", optionalId(content.conversationId)},
        {"conversationName", http::nullableText(content.conversationName)},
        {"conversationMessageId", optionalId(content.conversationMessageId)},
        {"actor", std::move(actor)},
        {"title", http::nullableText(content.title)},
        {"body", http::nullableText(content.body)},
        {"isRead", notification.readAt.has_value()},
        {"createdAt", notification.createdAt},
        {"readAt", http::nullableText(notification.readAt)},
    };
}

// Channels keep the order the counts came in, and the list is an empty array, not null, when no
// channel has unread mentions.
boost::json::object countsJson(const Counts& counts) {
    boost::json::array tagCounts;
    tagCounts.reserve(counts.channelTagCounts.size());
    for (const auto& [channelId, count] : counts.channelTagCounts) {
        tagCounts.emplace_back(
            boost::json::object{{"channelId", http::idToString(channelId)}, {"count", count}});
    }
    return {{"unreadCount", counts.unreadCount}, {"channelTagCounts", std::move(tagCounts)}};
}

}  // namespace parlune::service::notifications
