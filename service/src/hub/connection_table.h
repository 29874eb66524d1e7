#pragma once

// The open hub connections by id: the sink the publisher delivers through, and the one place that closes
// many connections at once.

#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "hub/publisher.h"

namespace parlune::service::hub {

class HubConnection;

class ConnectionTable final : public ConnectionSink {
  public:
    // False once the table has closed for shutdown (or when the id is taken): the caller closes itself.
    bool add(const std::string& connectionId, const std::shared_ptr<HubConnection>& connection);
    void remove(const std::string& connectionId);

    void sendText(const std::string& connectionId, const SharedFrame& frame) override;

    // The listed connections that are still open.
    [[nodiscard]] std::vector<std::shared_ptr<HubConnection>> findAll(
        const std::vector<std::string>& connectionIds) const;

    // Closes each listed connection with `closeMessage` as its last frame.
    void close(const std::vector<std::string>& connectionIds, const SharedFrame& closeMessage);
    // Refuses connections from now on and closes every open one.
    void closeAll(const SharedFrame& closeMessage);

  private:
    [[nodiscard]] std::shared_ptr<HubConnection> find(const std::string& connectionId) const;

    mutable std::shared_mutex mutex_;
    bool closed_ = false;
    // Weak: a connection lives as long as its WebSocket, never because the table knows it.
    std::unordered_map<std::string, std::weak_ptr<HubConnection>> connections_;
};

}  // namespace parlune::service::hub
