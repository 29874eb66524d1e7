#pragma once

// The Janus API over one transport: requests matched to their replies by transaction, and everything else
// (WebRTC state, VideoRoom events, Janus's own renegotiations) handed to one event listener. On the media
// strand only. Always owned by a shared_ptr: a pending request keeps it alive until it is answered or
// failed.

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "media/awaited.h"
#include "media/janus_transport.h"
#include "media/media_strand.h"

namespace parlune::service::media {

struct JanusFailure {
    int code = 0;  // Janus's error code, or 0 when Janus did not answer
    std::string reason;
};

// A reply's whole message: "plugindata" and "jsep" are what callers read.
using JanusReply = std::expected<boost::json::object, JanusFailure>;

// VideoRoom's "Room already exists": a room created by a join that raced another.
inline constexpr int kJanusRoomExists = 427;

class JanusClient : public std::enable_shared_from_this<JanusClient> {
  public:
    JanusClient(MediaStrand strand, std::unique_ptr<JanusTransport> transport,
                std::chrono::milliseconds timeout);
    JanusClient(const JanusClient&) = delete;
    JanusClient& operator=(const JanusClient&) = delete;
    ~JanusClient();

    // `onEvent` gets every message that answers no request; `onClosed` runs once if the connection ends
    // other than by close(). Pending requests then fail.
    void start(std::function<void(const boost::json::object&)> onEvent, std::function<void()> onClosed);
    void close();

    boost::asio::awaitable<std::expected<std::uint64_t, JanusFailure>> createSession();
    boost::asio::awaitable<std::expected<std::uint64_t, JanusFailure>> attachVideoRoom(std::uint64_t session);
    // A VideoRoom request: answers the synchronous "success" or the event that follows Janus's ack. An
    // error the plugin reports in its data is a failure too.
    boost::asio::awaitable<JanusReply> message(std::uint64_t session, std::uint64_t handle,
                                               boost::json::object body,
                                               std::optional<boost::json::object> jsep = std::nullopt);
    // Sent without waiting: Janus only acknowledges them.
    void trickle(std::uint64_t session, std::uint64_t handle, boost::json::value candidate);
    void destroySession(std::uint64_t session);

  private:
    using Pending = Awaited<JanusReply>;

    boost::asio::awaitable<JanusReply> request(boost::json::object message);
    void send(boost::json::object message);
    void received(boost::json::object message);
    void failAll(const std::string& reason);

    MediaStrand strand_;
    std::unique_ptr<JanusTransport> transport_;
    std::chrono::milliseconds timeout_;
    std::function<void(const boost::json::object&)> onEvent_;
    std::uint64_t nextTransaction_ = 1;
    std::map<std::string, std::shared_ptr<Pending>, std::less<>> pending_;
    bool open_ = false;
};

}  // namespace parlune::service::media
