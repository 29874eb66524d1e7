#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/service_registry.h"
#include "hub/hub_service.h"
#include "messages/message_repository.h"
#include "servers/channel_access.h"

namespace parlune::service::messages {

// The ids inside the mention tokens of a message's content, each once, in order of appearance.
struct MentionTokens {
    std::vector<std::int64_t> userIds;  // <@id>
    std::vector<std::int64_t> roleIds;  // <@&id>
};
MentionTokens mentionTokens(std::string_view content);

// The notifications a new message causes, for people who may view its channel, never its author, and
// at most one each, and never for someone who blocked the author: "user_tagged" for a mentioned member,
// "role_tagged" for a member of a mentioned mentionable role, "reply_received" for the author of the
// message answered. Each person hears theirs on the hub with their new counts. The notifications and
// friends domains register after this one, so they are looked up when a message is sent; without
// notifications nothing is notified.
class MentionNotifier {
  public:
    MentionNotifier(std::shared_ptr<MessageRepository> messages, std::shared_ptr<hub::HubService> hub,
                    const app::ServiceRegistry& services)
        : messages_(std::move(messages)), hub_(std::move(hub)), services_(services) {}

    // `viewers` are those who may view the channel. Failures are logged only: the message is stored
    // and announced already.
    void notify(const servers::ChannelAccess& access, const MessageRow& message,
                const std::vector<std::int64_t>& viewers) const;

  private:
    std::shared_ptr<MessageRepository> messages_;
    std::shared_ptr<hub::HubService> hub_;
    const app::ServiceRegistry& services_;
};

}  // namespace parlune::service::messages
