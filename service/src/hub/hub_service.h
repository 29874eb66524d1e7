#pragma once

// What the hub offers the rest of the service: the event publisher, who is connected, and the two hooks
// the owning domains fill in while the app assembles (who may join which group, and presence changes).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/publisher.h"

namespace parlune::service::hub {

enum class GroupKind { server, channel, conversation };

// Whether `userId` may join the group of the server, channel or conversation `id`. A kind without a
// rule refuses everyone: nobody joins a group whose owner domain has not said who may see it.
using GroupAccessRule = std::function<bool(const std::string& userId, const std::string& id)>;

// Called after a user's first hub connection opens (connected = true) and after their last one closes.
using PresenceListener = std::function<void(const std::string& userId, bool connected)>;

// Names shown in typing announcements.
struct TypingProfile {
    std::string username;
    std::string displayName;
};
using TypingProfileLookup = std::function<std::optional<TypingProfile>(const std::string& userId)>;

class HubService {
  public:
    virtual ~HubService() = default;

    virtual EventPublisher& publisher() = 0;
    [[nodiscard]] virtual bool isConnected(const std::string& userId) const = 0;
    // Ends every hub connection of the user with a close message (signed out everywhere, banned).
    virtual void disconnectUser(const std::string& userId, std::string_view reason) = 0;
    // A device was signed out: the connections opened with the session's tokens are told to sign out
    // and closed without reconnecting.
    virtual void endSession(const std::string& userId, const std::string& sessionId) = 0;
    // The same for every session of the user but `keptSessionId` (all of them when there is none).
    virtual void endOtherSessions(const std::string& userId,
                                  const std::optional<std::string>& keptSessionId) = 0;
    // Takes every connection of the user out of these groups (lost access to a server, say), so they
    // receive nothing more from them. Groups a connection is not in are skipped.
    virtual void removeUserFromGroups(const std::string& userId, const std::vector<std::string>& groups) = 0;

    // Assembly time only, before the server starts.
    virtual void setGroupAccessRule(GroupKind kind, GroupAccessRule rule) = 0;
    virtual void addPresenceListener(PresenceListener listener) = 0;
    virtual void setTypingProfileLookup(TypingProfileLookup lookup) = 0;
};

}  // namespace parlune::service::hub
