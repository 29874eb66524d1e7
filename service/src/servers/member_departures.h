#pragma once

// Domains that keep per-member state of a server outside its tables (who is in which voice room) hear
// when members lose the server: they left, were removed, or the server was deleted.

#include <cstdint>
#include <functional>
#include <vector>

namespace parlune::service::servers {

class MemberDepartures {
  public:
    using Listener = std::function<void(std::int64_t serverId, const std::vector<std::int64_t>& userIds)>;

    // Assembly time only.
    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

    // After the members are gone from the server's tables.
    void announce(std::int64_t serverId, const std::vector<std::int64_t>& userIds) const {
        for (const auto& listener : listeners_) listener(serverId, userIds);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace parlune::service::servers
