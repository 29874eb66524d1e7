#pragma once

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <optional>
#include <utility>

namespace parlune::service::media {

// A value one coroutine waits for, with a deadline: a Janus reply, a client's answer, Janus becoming
// ready. Used on one strand only, so it needs no lock.
template <typename T>
class Awaited {
  public:
    template <typename Executor>
    explicit Awaited(const Executor& executor) : timer_(executor) {}

    // The first value wins; later ones are dropped.
    void set(T value) {
        if (value_) return;
        value_ = std::move(value);
        timer_.cancel();
    }
    [[nodiscard]] bool isSet() const { return value_.has_value(); }

    // The value, or nothing when `deadline` passed first.
    boost::asio::awaitable<std::optional<T>> wait(std::chrono::steady_clock::time_point deadline) {
        if (!value_) {
            timer_.expires_at(deadline);
            co_await timer_.async_wait(boost::asio::as_tuple(boost::asio::use_awaitable));
        }
        co_return value_;
    }

  private:
    boost::asio::steady_timer timer_;
    std::optional<T> value_;
};

}  // namespace parlune::service::media
