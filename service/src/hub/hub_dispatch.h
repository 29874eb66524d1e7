#pragma once

// Turns the messages of a hub connection into calls of the client-invokable hub methods and into the
// replies the protocol requires.

#include <boost/json/value.hpp>
#include <expected>
#include <string>
#include <string_view>

#include "hub/protocol.h"

namespace parlune::service::hub {

struct CallerContext {
    std::string connectionId;
    std::string userId;
};

// A method's result; a null value completes without a result. The error text is the reason shown to the
// caller.
using MethodResult = std::expected<boost::json::value, std::string>;

// The hub methods a client may invoke. Implementations check membership before joining a group.
class HubMethods {
  public:
    virtual ~HubMethods() = default;
    virtual MethodResult ping(const CallerContext& caller) = 0;
    virtual MethodResult joinServer(const CallerContext& caller, const std::string& serverId) = 0;
    virtual MethodResult leaveServer(const CallerContext& caller, const std::string& serverId) = 0;
    virtual MethodResult joinChannel(const CallerContext& caller, const std::string& channelId) = 0;
    virtual MethodResult leaveChannel(const CallerContext& caller, const std::string& channelId) = 0;
    virtual MethodResult joinConversation(const CallerContext& caller, const std::string& conversationId) = 0;
    virtual MethodResult leaveConversation(const CallerContext& caller,
                                           const std::string& conversationId) = 0;
    virtual MethodResult startTyping(const CallerContext& caller, const std::string& channelId) = 0;
    virtual MethodResult startConversationTyping(const CallerContext& caller,
                                                 const std::string& conversationId) = 0;
};

struct DispatchOutcome {
    std::string reply;             // framed records to send; empty when nothing is owed
    bool closeConnection = false;  // close the transport once the reply is sent
};

// The close message for a connection that broke the protocol; it may not reconnect.
std::string buildProtocolErrorClose(std::string_view detail);

// Handles one parsed message of an established connection.
DispatchOutcome dispatchMessage(HubMethods& methods, const CallerContext& caller, const HubMessage& message);

// Parses and handles one record; a malformed record closes the connection with an error.
DispatchOutcome dispatchRecord(HubMethods& methods, const CallerContext& caller, std::string_view record);

}  // namespace parlune::service::hub
