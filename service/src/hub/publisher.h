#pragma once

// The one way domain code emits hub events. The interface leaves room for a multi-node backplane; the
// in-process implementation delivers through the connection sink of the WebSocket transport.

#include <boost/json/array.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hub/groups.h"

namespace parlune::service::hub {

// A serialised, framed message shared by every connection it is sent to.
using SharedFrame = std::shared_ptr<const std::string>;

// Implemented by the transport: queue a text frame for one connection. Unknown or closed connections are
// skipped silently; the call must not block on the network.
class ConnectionSink {
  public:
    virtual ~ConnectionSink() = default;
    virtual void sendText(const std::string& connectionId, const SharedFrame& frame) = 0;
};

class EventPublisher {
  public:
    virtual ~EventPublisher() = default;
    virtual void publishToGroup(const std::string& group, std::string_view eventName,
                                const boost::json::array& arguments) = 0;
    virtual void publishToUser(const std::string& userId, std::string_view eventName,
                               const boost::json::array& arguments) = 0;
    virtual void publishToConnection(const std::string& connectionId, std::string_view eventName,
                                     const boost::json::array& arguments) = 0;
};

// Serialises each event once and hands the same frame to every target connection.
class InProcessPublisher final : public EventPublisher {
  public:
    InProcessPublisher(const GroupRegistry& groups, ConnectionSink& sink) : groups_(groups), sink_(sink) {}

    void publishToGroup(const std::string& group, std::string_view eventName,
                        const boost::json::array& arguments) override;
    void publishToUser(const std::string& userId, std::string_view eventName,
                       const boost::json::array& arguments) override;
    void publishToConnection(const std::string& connectionId, std::string_view eventName,
                             const boost::json::array& arguments) override;

    // Every member of the group but the excluded connections (a sender's own, say).
    void publishToGroupExcept(const std::string& group, const std::vector<std::string>& excludedConnectionIds,
                              std::string_view eventName, const boost::json::array& arguments);

  private:
    const GroupRegistry& groups_;
    ConnectionSink& sink_;
};

}  // namespace parlune::service::hub
