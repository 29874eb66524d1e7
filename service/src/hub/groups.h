#pragma once

// Which hub connection belongs to which user and which groups, and when a user comes and goes.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace parlune::service::hub {

std::string serverGroup(std::string_view serverId);
std::string channelGroup(std::string_view channelId);
std::string conversationGroup(std::string_view conversationId);
std::string userGroup(std::string_view userId);

struct PresenceCallbacks {
    // Called after a user's first open connection is registered.
    std::function<void(const std::string& userId)> firstConnectionOpened;
    // Called after a user's last connection is gone.
    std::function<void(const std::string& userId)> lastConnectionClosed;
};

// Thread-safe. Opening and closing connections (with their presence callbacks) run one at a time, so
// the callbacks of one user always alternate first/last in the real order. Callbacks may read the
// registry and change group membership but must not open or close connections.
class GroupRegistry {
  public:
    explicit GroupRegistry(PresenceCallbacks callbacks = {}) : callbacks_(std::move(callbacks)) {}

    // Registers a connection of `userId` and puts it into the user's own group. False when the
    // connection id is already registered.
    bool openConnection(const std::string& connectionId, const std::string& userId);

    // Removes the connection from every group. False when it was not registered.
    bool closeConnection(const std::string& connectionId);

    // False when the connection is not registered (it never joins a group it could not leave).
    bool addToGroup(const std::string& connectionId, const std::string& group);
    // False when the connection was not in the group.
    bool removeFromGroup(const std::string& connectionId, const std::string& group);

    [[nodiscard]] std::vector<std::string> membersOf(const std::string& group) const;
    [[nodiscard]] std::vector<std::string> groupsOf(const std::string& connectionId) const;
    [[nodiscard]] std::vector<std::string> connectionsOfUser(const std::string& userId) const;
    [[nodiscard]] std::optional<std::string> userOf(const std::string& connectionId) const;
    [[nodiscard]] std::size_t connectionCount(const std::string& userId) const;
    [[nodiscard]] bool isInGroup(const std::string& connectionId, const std::string& group) const;

  private:
    struct Connection {
        std::string userId;
        std::unordered_set<std::string> groups;
    };

    bool addToGroupLocked(const std::string& connectionId, const std::string& group);

    PresenceCallbacks callbacks_;
    std::mutex lifecycleMutex_;  // serialises open/close with their callbacks
    mutable std::shared_mutex stateMutex_;
    std::unordered_map<std::string, Connection> connections_;
    std::unordered_map<std::string, std::unordered_set<std::string>> groups_;
    std::unordered_map<std::string, std::unordered_set<std::string>> userConnections_;
};

}  // namespace parlune::service::hub
