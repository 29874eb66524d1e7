#pragma once

// Starts Janus when the first participant needs it, and again after it is lost, with a growing pause
// between quick failures. Janus starts lazily: most services (and every test outside media) never carry a
// call, and a machine without Janus still serves everything else. On the media strand only.

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/awaited.h"
#include "media/janus_client.h"
#include "media/janus_transport.h"
#include "media/media_options.h"
#include "media/media_strand.h"

namespace parlune::service::media {

class JanusSupervisor : public std::enable_shared_from_this<JanusSupervisor> {
  public:
    using Ready = std::expected<std::shared_ptr<JanusClient>, std::string>;

    JanusSupervisor(MediaStrand strand, std::unique_ptr<JanusLauncher> launcher, SupervisorTimings timings);

    // Janus's events, and what to do when a running Janus is lost (before it is started again).
    void setListeners(std::function<void(const boost::json::object&)> onEvent, std::function<void()> onLost);

    // The running Janus, started first when none runs; an error when it cannot start before `deadline`.
    boost::asio::awaitable<Ready> ready(std::chrono::steady_clock::time_point deadline);

    // Ends Janus for good.
    void stop();

  private:
    void startLaunch();
    static boost::asio::awaitable<void> launch(std::shared_ptr<JanusSupervisor> self);
    void lost();
    void pauseAfterFailure();
    void settle(const Ready& outcome);

    MediaStrand strand_;
    std::unique_ptr<JanusLauncher> launcher_;
    SupervisorTimings timings_;
    std::function<void(const boost::json::object&)> onEvent_;
    std::function<void()> onLost_;
    std::shared_ptr<JanusClient> client_;
    std::vector<std::shared_ptr<Awaited<Ready>>> waiters_;
    bool launching_ = false;
    bool stopped_ = false;
    int quickFailures_ = 0;
    std::chrono::steady_clock::time_point notBefore_{};
    std::chrono::steady_clock::time_point startedAt_{};
};

}  // namespace parlune::service::media
