/*
 * Answers the hub calls that join groups, leave them and announce typing. The public methods
 * mostly pick a GroupKind and hand over to the shared join, leave or announceTyping. Joining and
 * typing pass through mayJoin, which asks the rule the hooks hold for that kind. Membership lives
 * in the group registry, so a typing announcement depends on an earlier join by the same
 * connection and then goes out through the publisher.
 */
#include "hub/chat_hub_methods.h"

#include <boost/json/object.hpp>
#include <exception>
#include <iostream>

namespace parlune::service::hub {

namespace {

// Builds the registry key: kind channel with id c1 gives "channel:c1", so equal ids of different
// kinds stay apart. Joining, leaving and typing all take the key from here and so meet in the same
// group.
std::string groupOf(GroupKind kind, std::string_view id) {
    switch (kind) {
        case GroupKind::server:
            return serverGroup(id);
        case GroupKind::channel:
            return channelGroup(id);
        case GroupKind::conversation:
            return conversationGroup(id);
    }
    return {};
}

std::string_view nounOf(GroupKind kind) {
    switch (kind) {
        case GroupKind::server:
            return "server";
        case GroupKind::channel:
            return "channel";
        case GroupKind::conversation:
            return "conversation";
    }
    return {};
}

// Names only the kind, so the client gets the same text whether the rule said no, threw or was
// never set.
std::unexpected<std::string> refused(GroupKind kind) {
    return std::unexpected("You do not have access to this " + std::string(nounOf(kind)) + ".");
}

}  // namespace

// Turns the domain's rule into a plain yes or no; an unset or throwing rule counts as no, so
// callers need no handling of their own.
bool ChatHubMethods::mayJoin(GroupKind kind, const std::string& userId, const std::string& id) const {
    const GroupAccessRule& rule = hooks_.rule(kind);
    if (!rule) return false;
    try {
        return rule(userId, id);
    } catch (const std::exception& error) {
        // A rule that cannot decide (the database is busy, say) refuses; the client's next join retries.
        std::cerr << "[hub] access rule for a " << nounOf(kind) << " failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "[hub] access rule for a " << nounOf(kind) << " failed\n";
    }
    return false;
}

// The rule is asked before the registry changes, so a refusal adds no membership. Repeating a join
// asks the rule again but changes nothing, since the registry keeps sets.
MethodResult ChatHubMethods::join(const CallerContext& caller, GroupKind kind, const std::string& id) {
    if (!mayJoin(kind, caller.userId, id)) return refused(kind);
    groups_.addToGroup(caller.connectionId, groupOf(kind, id));
    return nullptr;
}

// Asks no access rule, so a user who has lost access can still leave.
MethodResult ChatHubMethods::leave(const CallerContext& caller, GroupKind kind, const std::string& id) {
    // Leaving a group one is not in is harmless: clients repeat leaves after reconnecting.
    groups_.removeFromGroup(caller.connectionId, groupOf(kind, id));
    return nullptr;
}

MethodResult ChatHubMethods::announceTyping(const CallerContext& caller, GroupKind kind,
                                            const std::string& id, std::string_view eventName,
                                            std::string_view idField) {
    const std::string group = groupOf(kind, id);
    // Membership counts per connection, not per user: a second window that has not joined is
    // turned away even if the first one has. Such callers are refused before the access rule runs.
    if (!groups_.isInGroup(caller.connectionId, group)) {
        return std::unexpected("Join the " + std::string(nounOf(kind)) + " before announcing typing in it.");
    }
    // Access may have been taken away since the join.
    if (!mayJoin(kind, caller.userId, id)) return refused(kind);

    // Stays empty when no lookup is set or when it throws a std::exception; either way the caller
    // gets a success and nothing is published.
    std::optional<TypingProfile> profile;
    try {
        if (hooks_.typingProfile) profile = hooks_.typingProfile(caller.userId);
    } catch (const std::exception& error) {
        std::cerr << "[hub] typing profile lookup failed: " << error.what() << '\n';
    }
    // Without names there is nothing to show; typing is a hint, so it is dropped quietly.
    if (!profile) return nullptr;

    boost::json::object payload;
    // The caller chooses the key: startTyping for c1 sends channelId as c1, while a conversation's
    // id goes under conversationId.
    payload[idField] = id;
    payload["userId"] = caller.userId;
    payload["username"] = profile->username;
    payload["displayName"] = profile->displayName;
    // None of the typist's own connections: a second window of the same account must not show it either.
    publisher_.publishToGroupExcept(group, groups_.connectionsOfUser(caller.userId), eventName,
                                    boost::json::array{std::move(payload)});
    return nullptr;
}

MethodResult ChatHubMethods::ping(const CallerContext& /*caller*/) {
    return nullptr;
}

MethodResult ChatHubMethods::joinServer(const CallerContext& caller, const std::string& serverId) {
    return join(caller, GroupKind::server, serverId);
}

MethodResult ChatHubMethods::leaveServer(const CallerContext& caller, const std::string& serverId) {
    return leave(caller, GroupKind::server, serverId);
}

MethodResult ChatHubMethods::joinChannel(const CallerContext& caller, const std::string& channelId) {
    return join(caller, GroupKind::channel, channelId);
}

MethodResult ChatHubMethods::leaveChannel(const CallerContext& caller, const std::string& channelId) {
    return leave(caller, GroupKind::channel, channelId);
}

MethodResult ChatHubMethods::joinConversation(const CallerContext& caller,
                                              const std::string& conversationId) {
    return join(caller, GroupKind::conversation, conversationId);
}

MethodResult ChatHubMethods::leaveConversation(const CallerContext& caller,
                                               const std::string& conversationId) {
    return leave(caller, GroupKind::conversation, conversationId);
}

MethodResult ChatHubMethods::startTyping(const CallerContext& caller, const std::string& channelId) {
    return announceTyping(caller, GroupKind::channel, channelId, "TypingStarted", "channelId");
}

MethodResult ChatHubMethods::startConversationTyping(const CallerContext& caller,
                                                     const std::string& conversationId) {
    return announceTyping(caller, GroupKind::conversation, conversationId, "ConversationTypingStarted",
                          "conversationId");
}

}  // namespace parlune::service::hub
