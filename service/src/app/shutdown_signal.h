#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace parlune::service::app {

// Raised once when the service begins to stop. Owners of long-lived connections (the hub's WebSockets)
// subscribe to close them politely; the HTTP server then waits for them to end.
class ShutdownSignal {
  public:
    void subscribe(std::function<void()> callback);
    // Runs every callback once, on the calling thread; later subscribers are called at once.
    void trigger();
    [[nodiscard]] bool triggered();

  private:
    std::mutex mutex_;
    bool triggered_ = false;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace parlune::service::app
