#pragma once

#include <boost/asio/awaitable.hpp>
#include <deque>
#include <functional>
#include <memory>

#include "media/media_strand.h"

namespace parlune::service::media {

// Runs coroutines on the media strand one after another, each to its end before the next starts: what a
// participant asks for in order, and one subscriber renegotiation at a time.
class TaskQueue {
  public:
    using Task = std::function<boost::asio::awaitable<void>()>;

    explicit TaskQueue(MediaStrand strand);
    void push(Task task);
    // Drops the tasks that have not started; the running one finishes.
    void clear();

  private:
    struct State {
        std::deque<Task> tasks;
        bool running = false;
    };
    static boost::asio::awaitable<void> drain(std::shared_ptr<State> state);

    MediaStrand strand_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace parlune::service::media
