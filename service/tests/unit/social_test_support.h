#pragma once

// A service with a small social graph, arranged through the repositories (no route writes it yet):
// deniz and ada are friends with a direct conversation, deniz owns a group with ada and mert, mert has
// asked deniz to be friends, deniz has blocked eve, and zoe knows nobody.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "conversations/conversation_repository.h"
#include "friends/friend_repository.h"
#include "full_service_test_support.h"
#include "http/json_util.h"
#include "notifications/notification_repository.h"

namespace parlune::service::testkit {

class SocialService {
  public:
    SocialService() {
        auto friends = service.repository<friends::FriendRepository>();
        auto conversations = service.repository<conversations::ConversationRepository>();
        EXPECT_TRUE(friends->addFriendship(id(ada), id(deniz), "2026-01-02T10:00:00.000Z"));
        directId = conversations->openDirect(id(deniz), id(ada), "2026-01-03T10:00:00.000Z").value_or(0);
        const std::int64_t groupMembers[] = {id(ada), id(mert)};
        groupId = conversations->createGroup(id(deniz), groupMembers, "Trip", "2026-01-04T10:00:00.000Z")
                      .value_or(0);
        requestId = friends->addRequest(id(mert), id(deniz), "2026-01-05T10:00:00.000Z").value_or(0);
        EXPECT_TRUE(friends->addBlock(id(deniz), id(eve), "2026-01-06T10:00:00.000Z"));
    }

    static std::int64_t id(const FullService::Account& account) {
        return http::idFromString(account.id).value_or(0);
    }

    // A notification for `owner`; answers its id as the API writes it.
    std::string notify(const FullService::Account& owner, notifications::NotificationContent content,
                       const std::string& at = "2026-02-01T10:00:00.000Z") {
        auto created =
            service.repository<notifications::NotificationRepository>()->create(id(owner), content, at);
        EXPECT_TRUE(created.has_value());
        return http::idToString(created.value_or(0));
    }

    [[nodiscard]] HttpResult get(const std::string& target, const FullService::Account& as) const {
        return service.call(boost::beast::http::verb::get, target, as.accessToken);
    }

    FullService service;
    FullService::Account deniz = service.signUp("deniz");
    FullService::Account ada = service.signUp("ada");
    FullService::Account mert = service.signUp("mert");
    FullService::Account eve = service.signUp("eve");
    FullService::Account zoe = service.signUp("zoe");
    std::int64_t directId = 0;
    std::int64_t groupId = 0;
    std::int64_t requestId = 0;
};

inline notifications::NotificationContent notice(std::string type, std::optional<std::int64_t> channelId = {},
                                                 std::optional<std::int64_t> conversationId = {}) {
    notifications::NotificationContent content;
    content.type = std::move(type);
    content.channelId = channelId;
    content.conversationId = conversationId;
    return content;
}

}  // namespace parlune::service::testkit
