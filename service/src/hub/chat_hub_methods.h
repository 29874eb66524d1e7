#pragma once

// The methods clients invoke on the chat hub: group membership behind the owning domains' access rules,
// typing announcements, and the latency ping.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "hub/groups.h"
#include "hub/hub_dispatch.h"
#include "hub/hub_service.h"
#include "hub/publisher.h"

namespace parlune::service::hub {

// What the owning domains tell the hub while the app assembles; read-only once the server runs.
struct HubHooks {
    std::array<GroupAccessRule, 3> accessRules;  // by GroupKind; an empty rule refuses everyone
    TypingProfileLookup typingProfile;

    [[nodiscard]] const GroupAccessRule& rule(GroupKind kind) const {
        return accessRules[static_cast<std::size_t>(kind)];
    }
    GroupAccessRule& rule(GroupKind kind) { return accessRules[static_cast<std::size_t>(kind)]; }
};

class ChatHubMethods final : public HubMethods {
  public:
    ChatHubMethods(GroupRegistry& groups, InProcessPublisher& publisher, const HubHooks& hooks)
        : groups_(groups), publisher_(publisher), hooks_(hooks) {}

    MethodResult ping(const CallerContext& caller) override;
    MethodResult joinServer(const CallerContext& caller, const std::string& serverId) override;
    MethodResult leaveServer(const CallerContext& caller, const std::string& serverId) override;
    MethodResult joinChannel(const CallerContext& caller, const std::string& channelId) override;
    MethodResult leaveChannel(const CallerContext& caller, const std::string& channelId) override;
    MethodResult joinConversation(const CallerContext& caller, const std::string& conversationId) override;
    MethodResult leaveConversation(const CallerContext& caller, const std::string& conversationId) override;
    MethodResult startTyping(const CallerContext& caller, const std::string& channelId) override;
    MethodResult startConversationTyping(const CallerContext& caller,
                                         const std::string& conversationId) override;

  private:
    [[nodiscard]] bool mayJoin(GroupKind kind, const std::string& userId, const std::string& id) const;
    MethodResult join(const CallerContext& caller, GroupKind kind, const std::string& id);
    MethodResult leave(const CallerContext& caller, GroupKind kind, const std::string& id);
    MethodResult announceTyping(const CallerContext& caller, GroupKind kind, const std::string& id,
                                std::string_view eventName, std::string_view idField);

    GroupRegistry& groups_;
    InProcessPublisher& publisher_;
    const HubHooks& hooks_;
};

}  // namespace parlune::service::hub
