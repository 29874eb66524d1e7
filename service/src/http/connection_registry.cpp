/*
 * Keeps two maps in step under one mutex: the connections by id, and how many each address holds.
 * add() and remove() change both together, and an address whose count falls to zero is dropped, so
 * the second map lists only addresses with open connections. Shutdown posts a task to each
 * connection's executor, and that task looks the id up again before it closes anything.
 */
#include "http/connection_registry.h"

#include <boost/asio/post.hpp>
#include <vector>

namespace parlune::service::http {

std::optional<std::uint64_t> ConnectionRegistry::add(boost::beast::tcp_stream& stream,
                                                     const std::string& remoteAddress) {
    const std::lock_guard lock(mutex_);
    // A new address starts here with a count of zero; the reference lets the increment below reach
    // the map directly.
    std::size_t& held = perAddress_[remoteAddress];
    if (held >= maxPerAddress_) {
        // Reached only with a limit of zero, where the lookup above has just created an entry that
        // nothing would remove later.
        if (held == 0) perAddress_.erase(remoteAddress);
        return std::nullopt;
    }
    ++held;
    // Ids count up and are not handed out again, so a late task cannot close a newer connection by
    // mistake.
    const auto id = nextId_++;
    entries_.emplace(id, Entry{&stream, false, remoteAddress});
    return id;
}

// An unknown id changes no count, so a repeated call is harmless, but the result still tells
// whether the registry is empty.
bool ConnectionRegistry::remove(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        const auto held = perAddress_.find(entry->second.remoteAddress);
        if (held != perAddress_.end() && --held->second == 0) perAddress_.erase(held);
        entries_.erase(entry);
    }
    return entries_.empty();
}

void ConnectionRegistry::setBusy(std::uint64_t id, bool busy) {
    const std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end()) it->second.busy = busy;
}

void ConnectionRegistry::markUpgraded(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end()) {
        // The null stream keeps closeIdle() away, while the entry still counts for its address
        // until remove().
        it->second.stream = nullptr;
        it->second.busy = true;
    }
}

bool ConnectionRegistry::empty() {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

void ConnectionRegistry::closeIdle() {
    std::vector<std::pair<std::uint64_t, boost::asio::any_io_executor>> targets;
    {
        // Only ids and executors are taken out of the lock, because a stream may be gone once it
        // is released.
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
            // Busy is judged here and not when the task was posted, as a request may have started
            // in between. The lock stays held through the close, so remove() cannot drop the entry
            // midway.
            if (it != entries_.end() && !it->second.busy && it->second.stream != nullptr) {
                boost::system::error_code ignored;
                it->second.stream->socket().close(ignored);
            }
        });
    }
}

}  // namespace parlune::service::http
