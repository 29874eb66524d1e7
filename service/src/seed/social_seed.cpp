/*
 * Fills in the social side of the demo through the friends, conversations and notifications
 * repositories. All four repositories and three accounts are required before anything is written.
 * Then the friendship, the direct conversation with its messages, the open friend request and two
 * notifications follow in that order, because the later records use ids the earlier ones return.
 * The first failure ends the call.
 */
#include "seed/social_seed.h"

#include <chrono>

#include "conversations/conversation_message_repository.h"
#include "conversations/conversation_repository.h"
#include "friends/friend_repository.h"
#include "http/json_util.h"
#include "notifications/notification_repository.h"

namespace parlune::service::seed {

std::expected<void, std::string> seedSocial(app::AppContext& context, std::span<const std::int64_t> userIds) {
    auto friends = context.services.find<friends::FriendRepository>();
    auto conversations = context.services.find<conversations::ConversationRepository>();
    auto conversationMessages = context.services.find<conversations::ConversationMessageRepository>();
    auto notifications = context.services.find<notifications::NotificationRepository>();
    if (!friends || !conversations || !conversationMessages || !notifications) {
        return std::unexpected("the friends, conversations and notifications domains are not registered");
    }
    if (userIds.size() < 3) return std::unexpected("the social demo needs three accounts");
    // The ids are told apart by position alone, so a caller that passes them in another order
    // swaps the roles of the three people.
    const auto deniz = userIds[0];
    const auto ada = userIds[1];
    const auto mert = userIds[2];
    // One timestamp for the friendship, the conversation, the request and both notifications; the
    // messages get their own, earlier times.
    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    const auto failed = [](std::string_view what, const db::DbError& error) {
        return std::unexpected("cannot seed " + std::string(what) + ": " + error.message);
    };

    if (auto ok = friends->addFriendship(deniz, ada, now); !ok)
        return failed("the demo friendship", ok.error());
    auto direct = conversations->openDirect(deniz, ada, now);
    if (!direct) return failed("the demo conversation", direct.error());
    // A short exchange a few minutes old, so the inbox shows a last message.
    const struct {
        std::int64_t author;
        const char* content;
        int minutesAgo;
    } exchange[] = {{ada, "Hey! Are you joining the call tonight?", 6},
                    {deniz, "Yes, after dinner. Same channel as last week?", 5},
                    {ada, "Same one. See you there 👋", 4}};
    // The lines are listed oldest first, at 6, 5 and 4 minutes ago, so the insertion order agrees
    // with the times.
    for (const auto& line : exchange) {
        const auto at =
            http::formatIsoTime(std::chrono::system_clock::now() - std::chrono::minutes(line.minutesAgo));
        if (auto ok = conversationMessages->create({*direct, line.author, line.content, std::nullopt, at});
            !ok)
            return failed("a demo conversation message", ok.error());
    }
    // Has to come before the notice below, which carries the id of this request.
    auto request = friends->addRequest(mert, deniz, now);
    if (!request) return failed("the demo friend request", request.error());

    notifications::NotificationContent requestNotice;
    requestNotice.type = "friend_request_received";
    requestNotice.actorId = mert;
    requestNotice.friendshipId = *request;
    if (auto ok = notifications->create(deniz, requestNotice, now); !ok)
        return failed("a demo notification", ok.error());
    // Leaves the actor and the friendship unset, as this notice comes from no person. Its text
    // relies on the conversation with ada created above.
    notifications::NotificationContent welcome;
    welcome.type = "system_welcome";
    welcome.title = "Welcome to Parlune";
    welcome.body = "Ada is already here: say hello in your direct messages.";
    if (auto ok = notifications->create(deniz, welcome, now); !ok)
        return failed("a demo notification", ok.error());
    return {};
}

}  // namespace parlune::service::seed
