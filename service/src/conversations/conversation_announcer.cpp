/*
 * Sends hub events and stores notifications after a conversation has changed. messageCreated()
 * pushes the message and then the inbox update through announce(), and afterwards works through
 * the members one by one for their notifications. membersAdded() only delivers notifications, so a
 * caller that also wants inboxes to reload calls updated() itself. Nothing is returned: a failure
 * for one member is logged and the loop goes on with the next.
 */
#include "conversations/conversation_announcer.h"

#include <boost/json/array.hpp>
#include <chrono>
#include <iostream>

#include "app/service_registry.h"
#include "http/json_util.h"
#include "notifications/notification_delivery.h"

namespace parlune::service::conversations {
namespace {

// Enough of a message to recognise it in the notification centre and a desktop notification, which
// shortens it further.
constexpr std::size_t kPreviewCodePoints = 140;

// `text` cut after `limit` code points, with "…" when anything was cut. Never splits a UTF-8 sequence.
std::string preview(std::string_view text, std::size_t limit) {
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so every byte that does not match that
        // pattern begins a new code point.
        const bool startsCodePoint = (static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U;
        // The count is compared before it is raised, so the cut falls in front of the first code
        // point beyond the limit. With limit 2, "abc" stops at "c" with a count of 2 and gives
        // "ab…", while "ab" runs to the end and is returned whole.
        if (startsCodePoint && codePoints++ == limit) return std::string(text.substr(0, i)) + "…";
    }
    return std::string(text);
}

// Fills the fields both kinds of notification share; messageCreated() adds the message id and the
// preview.
notifications::NotificationContent aboutConversation(std::string type, const ConversationRow& conversation,
                                                     std::int64_t actorId) {
    notifications::NotificationContent content;
    content.type = std::move(type);
    content.actorId = actorId;
    content.conversationId = conversation.id;
    content.conversationName = conversation.name;
    return content;
}

}  // namespace

void ConversationAnnouncer::announce(std::span<const std::int64_t> userIds, std::string_view event,
                                     const boost::json::object& payload) const {
    if (!hub_) return;
    // The payload becomes the event's single argument, and the array is built once for all
    // recipients.
    const boost::json::array arguments{payload};
    for (const auto userId : userIds)
        hub_->publisher().publishToUser(http::idToString(userId), event, arguments);
}

void ConversationAnnouncer::updated(std::int64_t conversationId,
                                    std::span<const std::int64_t> userIds) const {
    announce(userIds, "ConversationUpdated", {{"conversationId", http::idToString(conversationId)}});
}

void ConversationAnnouncer::messageCreated(const ConversationRow& conversation,
                                           const ConversationMessageRow& message,
                                           const boost::json::object& messageJson) const {
    // The hub events go to this whole list; the author is left out only further down, for
    // notifications.
    const auto members = conversation.memberIds();
    announce(members, "ConversationMessageCreated", messageJson);
    updated(conversation.id, members);

    // Looked up now: the notifications domain registers after this one.
    const auto repository = services_.find<notifications::NotificationRepository>();
    // The hub events are already out at this point, so a missing repository costs only the
    // notifications.
    if (!repository) return;
    auto content = aboutConversation("conversation_message_received", conversation, message.authorId);
    content.conversationMessageId = message.id;
    content.body = preview(message.content, kPreviewCodePoints);
    for (const auto memberId : members) {
        if (memberId == message.authorId) continue;
        auto blocked = contacts_->hasBlocked(memberId, message.authorId);
        // When the block state cannot be read, the member gets no notification, since one might
        // come from somebody they blocked.
        if (!blocked) {
            std::cerr << "[conversations] notification skipped: " << blocked.error().message << '\n';
            continue;
        }
        if (*blocked) continue;
        // Carries the message's own creation time rather than the time of delivery.
        if (auto ok = notifications::deliverNotification(*repository, hub_.get(), memberId, content,
                                                         message.createdAt);
            !ok) {
            std::cerr << "[conversations] notification not stored: " << ok.error().message << '\n';
        }
    }
}

void ConversationAnnouncer::membersAdded(const ConversationRow& conversation, std::int64_t actorId,
                                         std::span<const std::int64_t> addedIds) const {
    const auto repository = services_.find<notifications::NotificationRepository>();
    if (!repository) return;
    const auto content = aboutConversation("conversation_member_added", conversation, actorId);
    // Taken once before the loop, so everyone added together gets the same time.
    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    for (const auto userId : addedIds) {
        if (auto ok = notifications::deliverNotification(*repository, hub_.get(), userId, content, now); !ok)
            std::cerr << "[conversations] notification not stored: " << ok.error().message << '\n';
    }
}

}  // namespace parlune::service::conversations
