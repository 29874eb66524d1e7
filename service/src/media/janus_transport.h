#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace parlune::service::media {

// One connection to the Janus API: JSON messages both ways. Everything is called, and calls back, on the
// media strand.
class JanusTransport {
  public:
    struct Listener {
        std::function<void(boost::json::object message)> message;
        std::function<void()> closed;  // once, when the connection ends for any reason
    };

    virtual ~JanusTransport() = default;
    virtual void start(Listener listener) = 0;
    virtual void send(std::string text) = 0;
    virtual void close() = 0;
};

// What brings a Janus up and connects to it: the embedded one starts the process (janus_process.h);
// tests give a fake.
class JanusLauncher {
  public:
    virtual ~JanusLauncher() = default;
    // Starts Janus and connects, or says why it could not.
    virtual boost::asio::awaitable<std::expected<std::unique_ptr<JanusTransport>, std::string>> launch() = 0;
    // Ends what launch() started: after a loss, before the next launch, and when the service stops.
    virtual void stop() = 0;
};

}  // namespace parlune::service::media
