/*
 * Keeps three maps in step under one state lock: connections to their user and groups, groups to
 * members, and users to connections. Opening and closing also hold the lifecycle lock, taken
 * first, and run the presence callbacks after the state lock is released. Emptied sets are erased,
 * so a missing entry means no members or no connections. Queries return copies that may be out of
 * date as soon as the lock is gone.
 */
#include "hub/groups.h"

#include <utility>

namespace parlune::service::hub {

namespace {

// Joins kind and id with a colon, so "user" and 7 give "user:7"; the extra 1 in the reservation is
// for that colon.
std::string prefixed(std::string_view kind, std::string_view id) {
    std::string name;
    name.reserve(kind.size() + 1 + id.size());
    name.append(kind).append(":").append(id);
    return name;
}

std::vector<std::string> toVector(const std::unordered_set<std::string>& items) {
    return {items.begin(), items.end()};
}

}  // namespace

std::string serverGroup(std::string_view serverId) {
    return prefixed("server", serverId);
}
std::string channelGroup(std::string_view channelId) {
    return prefixed("channel", channelId);
}
std::string conversationGroup(std::string_view conversationId) {
    return prefixed("conversation", conversationId);
}
std::string userGroup(std::string_view userId) {
    return prefixed("user", userId);
}

// Holds the lifecycle lock to the end, callback included, so a close of the same user cannot
// report in between. With connections a and b of one user, opening a reports the first connection
// and opening b reports nothing.
bool GroupRegistry::openConnection(const std::string& connectionId, const std::string& userId) {
    const std::scoped_lock lifecycle(lifecycleMutex_);
    bool first = false;
    {
        const std::unique_lock lock(stateMutex_);
        if (connections_.contains(connectionId)) return false;
        connections_.emplace(connectionId, Connection{userId, {}});
        auto& userSet = userConnections_[userId];
        // Must be read before the insert below, after which the set is never empty.
        first = userSet.empty();
        userSet.insert(connectionId);
        addToGroupLocked(connectionId, userGroup(userId));
    }
    // Runs without the state lock, because a callback that reads the registry would otherwise
    // block on a lock its own thread holds.
    if (first && callbacks_.firstConnectionOpened) callbacks_.firstConnectionOpened(userId);
    return true;
}

// Undoes openConnection in all three maps. With a and b open, closing a leaves b in the user's set
// and reports nothing; closing b empties it and reports the last connection gone.
bool GroupRegistry::closeConnection(const std::string& connectionId) {
    const std::scoped_lock lifecycle(lifecycleMutex_);
    std::string userId;
    bool last = false;
    {
        const std::unique_lock lock(stateMutex_);
        auto found = connections_.find(connectionId);
        if (found == connections_.end()) return false;
        for (const std::string& group : found->second.groups) {
            auto members = groups_.find(group);
            if (members == groups_.end()) continue;
            members->second.erase(connectionId);
            if (members->second.empty()) groups_.erase(members);
        }
        // Taken out before the erase destroys the entry; the user map and the callback still need
        // it.
        userId = std::move(found->second.userId);
        connections_.erase(found);
        auto userSet = userConnections_.find(userId);
        if (userSet != userConnections_.end()) {
            userSet->second.erase(connectionId);
            if (userSet->second.empty()) {
                userConnections_.erase(userSet);
                last = true;
            }
        }
    }
    if (last && callbacks_.lastConnectionClosed) callbacks_.lastConnectionClosed(userId);
    return true;
}

bool GroupRegistry::addToGroup(const std::string& connectionId, const std::string& group) {
    const std::unique_lock lock(stateMutex_);
    return addToGroupLocked(connectionId, group);
}

// The caller must already hold the state lock exclusively; openConnection does, and locking again
// here would deadlock. Both directions are written together, since closeConnection finds the
// groups to clean through the connection's own set.
bool GroupRegistry::addToGroupLocked(const std::string& connectionId, const std::string& group) {
    auto found = connections_.find(connectionId);
    if (found == connections_.end()) return false;
    found->second.groups.insert(group);
    groups_[group].insert(connectionId);
    return true;
}

bool GroupRegistry::removeFromGroup(const std::string& connectionId, const std::string& group) {
    const std::unique_lock lock(stateMutex_);
    auto found = connections_.find(connectionId);
    // The connection's own set decides the result, so an unknown connection and a repeated leave
    // both return false without touching the group map.
    if (found == connections_.end() || found->second.groups.erase(group) == 0) return false;
    auto members = groups_.find(group);
    if (members != groups_.end()) {
        members->second.erase(connectionId);
        if (members->second.empty()) groups_.erase(members);
    }
    return true;
}

std::vector<std::string> GroupRegistry::membersOf(const std::string& group) const {
    const std::shared_lock lock(stateMutex_);
    auto found = groups_.find(group);
    if (found == groups_.end()) return {};
    return toVector(found->second);
}

std::vector<std::string> GroupRegistry::groupsOf(const std::string& connectionId) const {
    const std::shared_lock lock(stateMutex_);
    auto found = connections_.find(connectionId);
    if (found == connections_.end()) return {};
    return toVector(found->second.groups);
}

std::vector<std::string> GroupRegistry::connectionsOfUser(const std::string& userId) const {
    const std::shared_lock lock(stateMutex_);
    auto found = userConnections_.find(userId);
    if (found == userConnections_.end()) return {};
    return toVector(found->second);
}

std::optional<std::string> GroupRegistry::userOf(const std::string& connectionId) const {
    const std::shared_lock lock(stateMutex_);
    auto found = connections_.find(connectionId);
    if (found == connections_.end()) return std::nullopt;
    return found->second.userId;
}

std::size_t GroupRegistry::connectionCount(const std::string& userId) const {
    const std::shared_lock lock(stateMutex_);
    auto found = userConnections_.find(userId);
    return found == userConnections_.end() ? 0 : found->second.size();
}

// Looks in the connection's own set, so the cost does not grow with the size of the group; an
// unregistered connection is in none.
bool GroupRegistry::isInGroup(const std::string& connectionId, const std::string& group) const {
    const std::shared_lock lock(stateMutex_);
    auto found = connections_.find(connectionId);
    return found != connections_.end() && found->second.groups.contains(group);
}

}  // namespace parlune::service::hub
