#pragma once

// The hub of this service process: who is connected, their groups, the publisher that reaches them, and
// the hooks the owning domains fill in.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/chat_hub_methods.h"
#include "hub/connection_quota.h"
#include "hub/connection_table.h"
#include "hub/groups.h"
#include "hub/hub_connection.h"
#include "hub/hub_options.h"
#include "hub/hub_service.h"
#include "hub/negotiate.h"
#include "hub/publisher.h"

namespace parlune::service::hub {

class ChatHub final : public HubService {
  public:
    // `checkAccess` tells open connections whose sign-in has ended since they opened.
    explicit ChatHub(HubOptions options = {}, AccessCheck checkAccess = {});
    ChatHub(const ChatHub&) = delete;
    ChatHub& operator=(const ChatHub&) = delete;

    EventPublisher& publisher() override { return publisher_; }
    [[nodiscard]] bool isConnected(const std::string& userId) const override;
    void disconnectUser(const std::string& userId, std::string_view reason) override;
    void endSession(const std::string& userId, const std::string& sessionId) override;
    void endOtherSessions(const std::string& userId,
                          const std::optional<std::string>& keptSessionId) override;
    void removeUserFromGroups(const std::string& userId, const std::vector<std::string>& groups) override;

    void setGroupAccessRule(GroupKind kind, GroupAccessRule rule) override;
    void addPresenceListener(PresenceListener listener) override;
    void setTypingProfileLookup(TypingProfileLookup lookup) override;

    // For the hub's own endpoints.
    NegotiateRegistry& negotiations() { return negotiations_; }
    ConnectionQuota& quota() { return quota_; }
    ConnectionEnvironment connectionEnvironment() {
        return {methods_, groups_, connections_, options_, checkAccess_};
    }
    // Closes every connection with a close message that lets clients reconnect, and takes no new ones.
    void closeForShutdown();

  private:
    void notifyPresence(const std::string& userId, bool connected) const;
    void signOutConnections(const std::string& userId, const std::function<bool(const std::string&)>& ended);

    HubOptions options_;
    AccessCheck checkAccess_;
    HubHooks hooks_;
    std::vector<PresenceListener> presenceListeners_;
    GroupRegistry groups_;
    ConnectionTable connections_;
    InProcessPublisher publisher_;
    ChatHubMethods methods_;
    NegotiateRegistry negotiations_;
    ConnectionQuota quota_;
};

}  // namespace parlune::service::hub
