/*
 * Turns one stored message into notifications for the people it concerns. The content is scanned
 * for mention tokens, the ids are narrowed through the message repository, and each remaining
 * person gets one reason in a map keyed by user id. The author, those who blocked the author and
 * those outside the viewer list are dropped before delivery. A failed lookup or delivery is logged
 * and ends the work.
 */
#include "messages/mention_notifier.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

#include "friends/friend_repository.h"
#include "http/json_util.h"
#include "notifications/notification_delivery.h"
#include "notifications/notification_repository.h"

namespace parlune::service::messages {
namespace {

void addOnce(std::vector<std::int64_t>& ids, std::int64_t id) {
    if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
}

}  // namespace

MentionTokens mentionTokens(std::string_view content) {
    MentionTokens tokens;
    // The search resumes two characters after the last opening, not after its closing bracket, so
    // in "<@<@5>" the inner token at position 2 is still found.
    for (auto start = content.find("<@"); start != std::string_view::npos;
         start = content.find("<@", start + 2)) {
        const bool role = start + 2 < content.size() && content[start + 2] == '&';
        // For "<@&12>" at position 0, idStart is 3 and end is 5, so the id text is the two
        // characters "12".
        const auto idStart = start + (role ? 3 : 2);
        const auto end = content.find('>', idStart);
        // With no closing bracket from here on, no later token can be complete either.
        if (end == std::string_view::npos) break;
        const auto id = http::idFromString(content.substr(idStart, end - idStart));
        if (id) addOnce(role ? tokens.roleIds : tokens.userIds, *id);
    }
    return tokens;
}

void MentionNotifier::notify(const servers::ChannelAccess& access, const MessageRow& message,
                             const std::vector<std::int64_t>& viewers) const {
    const auto tokens = mentionTokens(message.content);
    // A reply goes on without any mention token, because the author of the answered message may
    // need a notification.
    if (tokens.userIds.empty() && tokens.roleIds.empty() && !message.replyTo) return;
    auto notifications = services_.find<notifications::NotificationRepository>();
    if (!notifications) return;
    const auto failed = [](std::string_view what, const db::DbError& error) {
        std::cerr << "[messages] mention notifications not sent: " << what << ": " << error.message << '\n';
    };

    const auto serverId = access.channel.serverId;
    auto tagged = messages_->mentionableMembers(serverId, tokens.userIds);
    if (!tagged) return failed("mentioned members", tagged.error());
    auto roleMembers = messages_->mentionedRoleMembers(serverId, tokens.roleIds);
    if (!roleMembers) return failed("role members", roleMembers.error());
    auto serverName = messages_->serverName(serverId);
    if (!serverName) return failed("server", serverName.error());

    // One notification per person, the most direct reason winning.
    std::map<std::int64_t, std::string_view> types;
    // try_emplace leaves an existing entry alone, so the order of these three steps is the
    // ranking: someone tagged both by name and through a role stays "user_tagged".
    for (const auto userId : *tagged) types.try_emplace(userId, "user_tagged");
    for (const auto userId : *roleMembers) types.try_emplace(userId, "role_tagged");
    if (message.replyTo) types.try_emplace(message.replyTo->authorId, "reply_received");
    // Must follow the inserts, so that mentioning or answering oneself leaves no entry.
    types.erase(message.authorId);
    // Someone who blocked the author hears nothing of them. Friends registers after this domain too.
    if (auto friends = services_.find<friends::FriendRepository>()) {
        auto blockers = friends->blockersOf(message.authorId);
        // When the blocks can't be read nobody is notified, rather than risk reaching someone who
        // blocked the author.
        if (!blockers) return failed("blocks", blockers.error());
        for (const auto blockerId : *blockers) types.erase(blockerId);
    }

    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    for (const auto& [userId, type] : types) {
        // The notification carries the channel name and the message text, so it must not go to
        // someone who can't view the channel.
        if (std::ranges::find(viewers, userId) == viewers.end()) continue;
        notifications::NotificationContent content;
        content.type = std::string(type);
        content.actorId = message.authorId;
        content.serverId = serverId;
        content.serverName = *serverName;
        content.channelId = access.channel.id;
        content.channelName = access.channel.name;
        content.messageId = message.id;
        content.body = message.content;
        // The map runs in ascending user id, so a failure here leaves lower ids notified and
        // higher ones not.
        if (auto delivered =
                notifications::deliverNotification(*notifications, hub_.get(), userId, content, now);
            !delivered)
            return failed("create", delivered.error());
    }
}

}  // namespace parlune::service::messages
