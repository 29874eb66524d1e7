/*
 * Holds callbacks under a mutex until the signal is raised, then runs them outside the lock, so a
 * callback may use the signal again without deadlocking.
 */
#include "app/shutdown_signal.h"

namespace parlune::service::app {

void ShutdownSignal::subscribe(std::function<void()> callback) {
    {
        const std::lock_guard lock(mutex_);
        if (!triggered_) {
            callbacks_.push_back(std::move(callback));
            return;
        }
    }
    // Reached only after the trigger, when the callback has not been moved away.
    callback();
}

void ShutdownSignal::trigger() {
    std::vector<std::function<void()>> callbacks;
    {
        const std::lock_guard lock(mutex_);
        if (triggered_) return;
        triggered_ = true;
        callbacks.swap(callbacks_);
    }
    for (auto& callback : callbacks) callback();
}

bool ShutdownSignal::triggered() {
    const std::lock_guard lock(mutex_);
    return triggered_;
}

}  // namespace parlune::service::app
