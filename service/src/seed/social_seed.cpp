#include "seed/social_seed.h"

#include <chrono>

#include "conversations/conversation_repository.h"
#include "friends/friend_repository.h"
#include "http/json_util.h"
#include "notifications/notification_repository.h"

namespace parlune::service::seed {

std::expected<void, std::string> seedSocial(app::AppContext& context, std::span<const std::int64_t> userIds) {
    auto friends = context.services.find<friends::FriendRepository>();
    auto conversations = context.services.find<conversations::ConversationRepository>();
    auto notifications = context.services.find<notifications::NotificationRepository>();
    if (!friends || !conversations || !notifications) {
        return std::unexpected("the friends, conversations and notifications domains are not registered");
    }
    if (userIds.size() < 3) return std::unexpected("the social demo needs three accounts");
    const auto deniz = userIds[0];
    const auto ada = userIds[1];
    const auto mert = userIds[2];
    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    const auto failed = [](std::string_view what, const db::DbError& error) {
        return std::unexpected("cannot seed " + std::string(what) + ": " + error.message);
    };

    if (auto ok = friends->addFriendship(deniz, ada, now); !ok)
        return failed("the demo friendship", ok.error());
    if (auto ok = conversations->openDirect(deniz, ada, now); !ok)
        return failed("the demo conversation", ok.error());
    auto request = friends->addRequest(mert, deniz, now);
    if (!request) return failed("the demo friend request", request.error());

    notifications::NotificationContent requestNotice;
    requestNotice.type = "friend_request_received";
    requestNotice.actorId = mert;
    requestNotice.friendshipId = *request;
    if (auto ok = notifications->create(deniz, requestNotice, now); !ok)
        return failed("a demo notification", ok.error());
    notifications::NotificationContent welcome;
    welcome.type = "system_welcome";
    welcome.title = "Welcome to Parlune";
    welcome.body = "Ada is already here: say hello in your direct messages.";
    if (auto ok = notifications->create(deniz, welcome, now); !ok)
        return failed("a demo notification", ok.error());
    return {};
}

}  // namespace parlune::service::seed
