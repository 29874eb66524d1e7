/*
 * Chains tasks through a shared state: push appends and starts drain if none is running, and drain
 * takes tasks until the queue is empty. The coroutine holds the state itself, so it does not need
 * the TaskQueue to outlive it.
 */
#include "media/task_queue.h"

#include <boost/asio/co_spawn.hpp>
#include <exception>
#include <iostream>
#include <utility>

namespace parlune::service::media {

TaskQueue::TaskQueue(MediaStrand strand) : strand_(std::move(strand)) {}

void TaskQueue::push(Task task) {
    state_->tasks.push_back(std::move(task));
    // A running drain will reach the new task by itself.
    if (std::exchange(state_->running, true)) return;
    boost::asio::co_spawn(strand_, drain(state_), [](const std::exception_ptr& error) {
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::cerr << "[media] a queued task failed: " << e.what() << '\n';
        }
    });
}

void TaskQueue::clear() {
    state_->tasks.clear();
}

boost::asio::awaitable<void> TaskQueue::drain(std::shared_ptr<State> state) {
    while (!state->tasks.empty()) {
        // The task is moved out first because its closure must outlive the coroutine it returns,
        // even if clear empties the queue meanwhile.
        auto task = std::move(state->tasks.front());
        state->tasks.pop_front();
        try {
            co_await task();
        } catch (const std::exception& e) {
            std::cerr << "[media] a queued task failed: " << e.what() << '\n';
        }
    }
    state->running = false;
}

}  // namespace parlune::service::media
