#pragma once

// How long the listener pauses after a failed accept. A failure that concerns only the one connection
// (reset or aborted before it was taken) is retried at once. Anything else, above all running out of
// file descriptors or memory, would fail again at once and spin the thread, so the listener waits,
// doubling the pause up to a ceiling, until an accept succeeds.

#include <boost/system/error_code.hpp>
#include <chrono>

namespace parlune::service::http {

class AcceptBackoff {
  public:
    static constexpr std::chrono::milliseconds kFirstPause{5};
    static constexpr std::chrono::milliseconds kLongestPause{1000};

    // The pause before the next accept; zero to go on at once.
    std::chrono::milliseconds afterFailure(const boost::system::error_code& error);
    void afterSuccess() { pause_ = std::chrono::milliseconds::zero(); }

    // True while failures keep the listener pausing (for logging a streak once).
    [[nodiscard]] bool pausing() const { return pause_ > std::chrono::milliseconds::zero(); }

  private:
    std::chrono::milliseconds pause_{0};
};

}  // namespace parlune::service::http
