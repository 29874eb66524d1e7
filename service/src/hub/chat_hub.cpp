/*
 * Ties the connection table, the group registry and the hooks of other domains into one hub.
 * Operations on a user first ask the group registry for that user's connection ids, then act on
 * those connections through the table or on their group membership. Presence flows the other way:
 * the registry calls back into the hub, which passes the change to its listeners in the order they
 * were added.
 */
#include "hub/chat_hub.h"

#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "hub/protocol.h"

namespace parlune::service::hub {

namespace {

constexpr std::string_view kSessionEndedError = "This device has been signed out.";

}  // namespace

// The callbacks capture this, and later members hold on to earlier ones. Members are initialized
// in the order the class declares them, so that order must keep groups_, connections_ and hooks_
// ahead of what is built from them.
ChatHub::ChatHub(HubOptions options, AccessCheck checkAccess)
    : options_(options),
      checkAccess_(std::move(checkAccess)),
      groups_(PresenceCallbacks{
          [this](const std::string& userId) { notifyPresence(userId, true); },
          [this](const std::string& userId) { notifyPresence(userId, false); },
      }),
      publisher_(groups_, connections_),
      methods_(groups_, publisher_, hooks_),
      negotiations_(kPendingConnectionLifetime, kMaxPendingConnections, options_.maxConnectionsPerUser),
      quota_(options_.maxConnectionsPerUser) {}

bool ChatHub::isConnected(const std::string& userId) const {
    return groups_.connectionCount(userId) > 0;
}

void ChatHub::disconnectUser(const std::string& userId, std::string_view reason) {
    // One shared message is built once and handed over for all the user's connections.
    const auto closeMessage = std::make_shared<const std::string>(buildClose(reason, false));
    connections_.close(groups_.connectionsOfUser(userId), closeMessage);
}

void ChatHub::endSession(const std::string& userId, const std::string& sessionId) {
    signOutConnections(userId,
                       [&](const std::string& connectionSession) { return connectionSession == sessionId; });
}

void ChatHub::endOtherSessions(const std::string& userId, const std::optional<std::string>& keptSessionId) {
    // An empty optional compares unequal to every string, so without a kept session all of the
    // user's connections are signed out.
    signOutConnections(
        userId, [&](const std::string& connectionSession) { return connectionSession != keptSessionId; });
}

// The predicate is called only before this returns, which is why callers may capture their
// arguments by reference.
void ChatHub::signOutConnections(const std::string& userId,
                                 const std::function<bool(const std::string&)>& ended) {
    for (const auto& connection : connections_.findAll(groups_.connectionsOfUser(userId))) {
        if (ended(connection->access().sessionId)) connection->signOut(kSessionEndedError);
    }
}

void ChatHub::removeUserFromGroups(const std::string& userId, const std::vector<std::string>& groups) {
    // Membership belongs to connections, not users, so each of the user's connections leaves each
    // group; the connections themselves stay open.
    for (const auto& connectionId : groups_.connectionsOfUser(userId)) {
        for (const auto& group : groups) groups_.removeFromGroup(connectionId, group);
    }
}

void ChatHub::setGroupAccessRule(GroupKind kind, GroupAccessRule rule) {
    hooks_.rule(kind) = std::move(rule);
}

// The list is read without a lock when presence changes, so add listeners before connections can
// arrive.
void ChatHub::addPresenceListener(PresenceListener listener) {
    presenceListeners_.push_back(std::move(listener));
}

void ChatHub::setTypingProfileLookup(TypingProfileLookup lookup) {
    hooks_.typingProfile = std::move(lookup);
}

void ChatHub::closeForShutdown() {
    connections_.closeAll(shutdownCloseMessage());
}

void ChatHub::notifyPresence(const std::string& userId, bool connected) const {
    for (const PresenceListener& listener : presenceListeners_) {
        // One failing listener must neither stop the others nor break the connection that caused it.
        try {
            listener(userId, connected);
        } catch (const std::exception& error) {
            std::cerr << "[hub] presence listener failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "[hub] presence listener failed\n";
        }
    }
}

}  // namespace parlune::service::hub
