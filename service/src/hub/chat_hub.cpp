#include "hub/chat_hub.h"

#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "hub/protocol.h"

namespace parlune::service::hub {

ChatHub::ChatHub(HubOptions options)
    : options_(options),
      groups_(PresenceCallbacks{
          [this](const std::string& userId) { notifyPresence(userId, true); },
          [this](const std::string& userId) { notifyPresence(userId, false); },
      }),
      publisher_(groups_, connections_),
      methods_(groups_, publisher_, hooks_) {}

bool ChatHub::isConnected(const std::string& userId) const {
    return groups_.connectionCount(userId) > 0;
}

void ChatHub::disconnectUser(const std::string& userId, std::string_view reason) {
    const auto closeMessage = std::make_shared<const std::string>(buildClose(reason, false));
    connections_.close(groups_.connectionsOfUser(userId), closeMessage);
}

void ChatHub::removeUserFromGroups(const std::string& userId, const std::vector<std::string>& groups) {
    for (const auto& connectionId : groups_.connectionsOfUser(userId)) {
        for (const auto& group : groups) groups_.removeFromGroup(connectionId, group);
    }
}

void ChatHub::setGroupAccessRule(GroupKind kind, GroupAccessRule rule) {
    hooks_.rule(kind) = std::move(rule);
}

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
