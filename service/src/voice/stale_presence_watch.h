#pragma once

// Ends seats whose media connection is gone without a leave: a closed tab, a crash, a lost network.
// Only the embedded media service reports connections (media::MediaPresence); with a real LiveKit
// deployment no such reports arrive, and presence follows the join and leave requests alone.

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "voice/voice_roster.h"

namespace parlune::service::voice {

struct StaleTimeouts {
    // An admitted user whose media connection never arrives.
    std::chrono::milliseconds connectLimit{std::chrono::seconds(60)};
    // A user whose last media connection to their room ended: long enough for a reload to come back.
    std::chrono::milliseconds reconnectGrace{std::chrono::seconds(15)};
};

// Thread-safe: seats change on request threads, connections are reported on I/O threads. Never calls
// back while holding its own lock, so the roster may call in while holding its own.
class StalePresenceWatch final : public SeatObserver,
                                 public std::enable_shared_from_this<StalePresenceWatch> {
  public:
    // `expire` ends the seat of that admission (VoiceRoster::expire).
    using Expire = std::function<void(std::int64_t userId, std::uint64_t admission)>;

    StalePresenceWatch(boost::asio::io_context& io, StaleTimeouts timeouts, Expire expire)
        : io_(io), timeouts_(timeouts), expire_(std::move(expire)) {}

    void seated(const Seat& seat) override;
    void vacated(std::int64_t userId) override;

    // What the media service reports, by room name and identity (the user id).
    void connected(const std::string& room, const std::string& identity);
    void disconnected(const std::string& room, const std::string& identity);

    // Cancels every wait so the I/O context can finish; nothing is watched afterwards.
    void stop();

  private:
    struct Watched {
        std::string room;
        std::uint64_t admission = 0;
        int connections = 0;
        // Bumped by every change, so a wait that ends finds out whether anything happened meanwhile.
        std::uint64_t epoch = 0;
        std::weak_ptr<boost::asio::steady_timer> timer;  // owned by its pending wait
    };

    // Under the lock: (re)starts the entry's wait with the current epoch.
    void armLocked(std::int64_t userId, Watched& watched, std::chrono::milliseconds after);
    void waited(std::int64_t userId, std::uint64_t epoch);
    // The user's entry when they are watched in that room.
    Watched* findLocked(const std::string& room, std::optional<std::int64_t> userId);

    boost::asio::io_context& io_;
    StaleTimeouts timeouts_;
    Expire expire_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, Watched> watched_;
    bool stopped_ = false;
};

}  // namespace parlune::service::voice
