#include "http/connection_registry.h"

#include <boost/asio/post.hpp>
#include <vector>

namespace parlune::service::http {

std::uint64_t ConnectionRegistry::add(boost::beast::tcp_stream& stream) {
    const std::lock_guard lock(mutex_);
    const auto id = nextId_++;
    entries_.emplace(id, Entry{&stream, false});
    return id;
}

bool ConnectionRegistry::remove(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    entries_.erase(id);
    return entries_.empty();
}

void ConnectionRegistry::setBusy(std::uint64_t id, bool busy) {
    const std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end()) it->second.busy = busy;
}

void ConnectionRegistry::markUpgraded(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end()) it->second = Entry{nullptr, true};
}

bool ConnectionRegistry::empty() {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

void ConnectionRegistry::closeIdle() {
    std::vector<std::pair<std::uint64_t, boost::asio::any_io_executor>> targets;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [id, entry] : entries_) {
            if (entry.stream != nullptr) targets.emplace_back(id, entry.stream->get_executor());
        }
    }
    for (const auto& [id, executor] : targets) {
        // On the connection's strand, so the stream is not in use; it may be gone by then, hence the lookup.
        boost::asio::post(executor, [this, connectionId = id] {
            const std::lock_guard lock(mutex_);
            const auto it = entries_.find(connectionId);
            if (it != entries_.end() && !it->second.busy && it->second.stream != nullptr) {
                boost::system::error_code ignored;
                it->second.stream->socket().close(ignored);
            }
        });
    }
}

}  // namespace parlune::service::http
