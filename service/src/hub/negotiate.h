#pragma once

// The negotiate step of a hub connection and the pending connections it hands out.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace parlune::service::hub {

// A negotiated connection the client must open its WebSocket for within this time.
inline constexpr std::chrono::seconds kPendingConnectionLifetime{30};

// Bounds the memory a burst of negotiate requests can take.
inline constexpr std::size_t kMaxPendingConnections = 10000;

inline constexpr std::int64_t kNegotiateVersion = 1;

// Reads the `negotiateVersion` query value; a missing value means version 0.
std::expected<std::int64_t, std::string> parseNegotiateVersion(std::optional<std::string_view> raw);

// Random URL-safe identifier with 128 bits of entropy.
std::string makeConnectionIdentifier();

struct NegotiateResponse {
    std::string connectionId;
    std::string connectionToken;  // the value of `id` in the WebSocket request
    std::string body;             // JSON text of the response
};

struct PendingConnection {
    std::string connectionId;
    std::string userId;
};

enum class ConnectRefusal {
    UnknownConnection,  // no such token, already used, or expired: 404
    DifferentUser,      // negotiated by another account: 403
};

enum class NegotiateRefusal {
    TooManyPending,  // the whole table is full: 503; the client retries
    UserShareFull,   // this user already waits for as many connections as one user may have: 429
};

// Maps connection tokens from negotiate to the WebSocket request that follows. Thread-safe.
class NegotiateRegistry {
  public:
    using Clock = std::chrono::steady_clock;

    // `maxPendingPerUser` keeps one account from taking the whole table.
    explicit NegotiateRegistry(std::chrono::seconds lifetime = kPendingConnectionLifetime,
                               std::size_t maxPending = kMaxPendingConnections,
                               std::size_t maxPendingPerUser = kMaxPendingConnections)
        : lifetime_(lifetime), maxPending_(maxPending), maxPendingPerUser_(maxPendingPerUser) {}

    // Registers a new connection of `userId` and builds the negotiate answer. Versions above 1 are
    // answered with 1; version 0 has no separate token, the connection id is used instead.
    std::expected<NegotiateResponse, NegotiateRefusal> negotiate(std::string_view userId,
                                                                 std::int64_t requestedVersion,
                                                                 Clock::time_point now);

    // Matches the WebSocket request of `userId`. Without an id (a client that skips negotiate) a new
    // connection is made; with one, the pending connection is claimed once and forgotten.
    std::expected<PendingConnection, ConnectRefusal> claim(std::optional<std::string_view> id,
                                                           std::string_view userId, Clock::time_point now);

    // Drops connections whose WebSocket never came.
    void purgeExpired(Clock::time_point now);

    [[nodiscard]] std::size_t pendingCount() const;

  private:
    struct Entry {
        PendingConnection connection;
        Clock::time_point expiresAt;
    };

    using PendingMap = std::unordered_map<std::string, Entry>;

    void purgeExpiredLocked(Clock::time_point now);
    PendingMap::iterator eraseLocked(PendingMap::iterator entry);
    [[nodiscard]] std::size_t pendingOfLocked(const std::string& userId) const;

    std::chrono::seconds lifetime_;
    std::size_t maxPending_;
    std::size_t maxPendingPerUser_;
    mutable std::mutex mutex_;
    PendingMap pending_;  // by connection token
    std::unordered_map<std::string, std::size_t> pendingPerUser_;
};

}  // namespace parlune::service::hub
