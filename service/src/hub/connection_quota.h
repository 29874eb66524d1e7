#pragma once

// The hub sockets each user holds, counted from the moment an upgrade is admitted until its socket ends,
// so a user who opens many at once cannot slip past the limit between admission and handshake.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace parlune::service::hub {

class ConnectionQuota {
  public:
    // One admitted socket; gives its place back when destroyed.
    class Slot {
      public:
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

      private:
        friend class ConnectionQuota;
        Slot(ConnectionQuota& quota, std::string userId) : quota_(&quota), userId_(std::move(userId)) {}

        ConnectionQuota* quota_;  // null once moved from
        std::string userId_;
    };

    explicit ConnectionQuota(std::size_t perUser) : perUser_(perUser) {}
    ConnectionQuota(const ConnectionQuota&) = delete;
    ConnectionQuota& operator=(const ConnectionQuota&) = delete;

    // A place for one more socket of `userId`, or nothing when the user holds their whole share. Every
    // slot must be gone before the quota is.
    std::optional<Slot> tryAcquire(const std::string& userId);

    [[nodiscard]] bool isFull(const std::string& userId) const;
    [[nodiscard]] std::size_t perUser() const { return perUser_; }

  private:
    void release(const std::string& userId);

    const std::size_t perUser_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> held_;
};

}  // namespace parlune::service::hub
