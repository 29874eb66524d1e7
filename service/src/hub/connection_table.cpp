/*
 * Maps connection ids to weak references and delivers frames or closes through them. Lookups share
 * the lock while changes take it alone, and sending and closing happen after it is released. Once
 * closeAll has run, add refuses newcomers.
 */
#include "hub/connection_table.h"

#include <mutex>

#include "hub/hub_connection.h"

namespace parlune::service::hub {

bool ConnectionTable::add(const std::string& connectionId, const std::shared_ptr<HubConnection>& connection) {
    const std::unique_lock lock(mutex_);
    if (closed_) return false;
    return connections_.emplace(connectionId, connection).second;
}

void ConnectionTable::remove(const std::string& connectionId) {
    const std::unique_lock lock(mutex_);
    connections_.erase(connectionId);
}

std::shared_ptr<HubConnection> ConnectionTable::find(const std::string& connectionId) const {
    const std::shared_lock lock(mutex_);
    const auto found = connections_.find(connectionId);
    // An entry can outlive its connection until remove is called; lock() then yields null, the
    // same answer as for an unknown id.
    return found == connections_.end() ? nullptr : found->second.lock();
}

// Locks once per id, so the result is not one consistent snapshot; unknown and ended connections
// are left out, and the order of the ids is kept.
std::vector<std::shared_ptr<HubConnection>> ConnectionTable::findAll(
    const std::vector<std::string>& connectionIds) const {
    std::vector<std::shared_ptr<HubConnection>> open;
    for (const std::string& connectionId : connectionIds) {
        if (auto connection = find(connectionId)) open.push_back(std::move(connection));
    }
    return open;
}

void ConnectionTable::sendText(const std::string& connectionId, const SharedFrame& frame) {
    if (auto connection = find(connectionId)) connection->send(frame);
}

void ConnectionTable::close(const std::vector<std::string>& connectionIds, const SharedFrame& closeMessage) {
    for (const std::string& connectionId : connectionIds) {
        if (auto connection = find(connectionId)) connection->close(closeMessage);
    }
}

void ConnectionTable::closeAll(const SharedFrame& closeMessage) {
    std::vector<std::shared_ptr<HubConnection>> open;
    {
        const std::unique_lock lock(mutex_);
        // Set under the same lock that guards add, so a connection is either collected below or
        // refused.
        closed_ = true;
        for (const auto& [id, weak] : connections_) {
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
        }
    }
    for (const auto& connection : open) connection->close(closeMessage);
}

}  // namespace parlune::service::hub
