#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace parlune::service::storage {

// A limit of 0 is no limit.
struct UploadLimits {
    std::uint32_t maxOpenSessions = 20;  // handed out, not yet used, not yet expired
    std::uint64_t maxBytesPerWindow = std::uint64_t{2} << 30U;
    std::chrono::seconds window{24 * 3600};
};

struct UploadRefusal {
    enum class Reason { TooManyOpenSessions, WindowUsedUp };
    Reason reason;
    std::chrono::seconds retryAfter;  // at least one second
};

// Per-user limits on upload sessions, so that no account can reserve storage without end: how many
// sessions may be open at once (handed out, neither used nor expired), and how many declared bytes all
// sessions handed out in one window may add up to. The window starts with a user's first session after
// the previous one ended. Kept in memory: a restart forgets it, which at worst grants one more window.
// Thread-safe.
class UploadAllowance {
  public:
    explicit UploadAllowance(UploadLimits limits) : limits_(limits) {}

    // Takes one session of `bytes` for `ownerId` (times in Unix seconds): open until `expiresAt` or until
    // the upload of `key` arrives.
    std::expected<void, UploadRefusal> reserve(std::int64_t ownerId, const std::string& key,
                                               std::uint64_t bytes, std::int64_t now, std::int64_t expiresAt);
    // The upload of `key` arrived: its session is no longer open. Unknown keys are ignored.
    void settle(std::string_view key);
    // Forgets users with no open session whose window has ended, so memory follows active users only.
    void forgetIdle(std::int64_t now);

  private:
    struct OpenSession {
        std::string key;
        std::int64_t expiresAt = 0;
    };
    struct Owner {
        std::vector<OpenSession> open;
        std::int64_t windowStart = 0;
        std::uint64_t bytesInWindow = 0;
    };

    void dropExpired(Owner& owner, std::int64_t now);

    UploadLimits limits_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, Owner> owners_;
    std::unordered_map<std::string, std::int64_t> ownerOfKey_;
};

}  // namespace parlune::service::storage
