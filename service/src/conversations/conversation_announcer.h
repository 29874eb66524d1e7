#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "conversations/contact_rules.h"
#include "conversations/conversation_repository.h"
#include "hub/hub_service.h"

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::conversations {

// Tells the members of a conversation what changed: each of their devices once, whether or not it has
// the conversation open, since the inbox follows every conversation. Failures are logged only: the
// change is stored and shows with the next read.
class ConversationAnnouncer {
  public:
    // `hub` may be null: then nothing is announced, and notifications are only stored.
    ConversationAnnouncer(std::shared_ptr<hub::HubService> hub, std::shared_ptr<const ContactRules> contacts,
                          const app::ServiceRegistry& services)
        : hub_(std::move(hub)), contacts_(std::move(contacts)), services_(services) {}

    void announce(std::span<const std::int64_t> userIds, std::string_view event,
                  const boost::json::object& payload) const;
    // ConversationUpdated: the inbox reloads the summary (and reorders).
    void updated(std::int64_t conversationId, std::span<const std::int64_t> userIds) const;
    // ConversationMessageCreated and ConversationUpdated to the members, and a notification for each
    // other member who has not blocked the author.
    void messageCreated(const ConversationRow& conversation, const ConversationMessageRow& message,
                        const boost::json::object& messageJson) const;
    // A notification for each of `addedIds` that `actorId` put them into the conversation.
    void membersAdded(const ConversationRow& conversation, std::int64_t actorId,
                      std::span<const std::int64_t> addedIds) const;

  private:
    std::shared_ptr<hub::HubService> hub_;
    std::shared_ptr<const ContactRules> contacts_;
    const app::ServiceRegistry& services_;
};

}  // namespace parlune::service::conversations
