#pragma once

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <expected>
#include <mutex>
#include <type_traits>
#include <utility>

#include "auth/passwords.h"

namespace parlune::service::auth {

enum class PasswordWorkRefusal {
    busy,      // every worker is busy and the queue is full
    stopping,  // the service is shutting down
};

// Password hashing and checking (Argon2id: tens of milliseconds and 64 MiB each) on a few threads of
// their own, so that no I/O thread computes or waits for it. The backlog is bounded: a request that finds
// every worker busy and the queue full is refused at once instead of waiting behind a flood.
// Other domains that must check a password find it in the service registry.
class PasswordWorkers {
  public:
    PasswordWorkers(PasswordHasher hasher, unsigned threads, std::size_t queueLength);
    PasswordWorkers(const PasswordWorkers&) = delete;
    PasswordWorkers& operator=(const PasswordWorkers&) = delete;
    ~PasswordWorkers();

    // Runs `work(hasher)` on a worker; the caller resumes on its own executor with the result (which must
    // be default-constructible, as asio's awaitable results are). An exception from `work` reaches the
    // caller. No coroutine frame holds `work`: GCC 12 copies closures into such frames bytewise, which
    // leaves a captured short string pointing into the old copy.
    template <typename Work>
    auto run(Work work) {
        using Outcome =
            std::expected<std::invoke_result_t<Work&, const PasswordHasher&>, PasswordWorkRefusal>;
        return boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&,
                                           void(std::exception_ptr, Outcome)>(
            [this](auto handler, Work job) {
                auto admission = admit();
                auto caller = boost::asio::get_associated_executor(handler);
                if (!admission) {
                    boost::asio::post(caller,
                                      [handler = std::move(handler), refusal = admission.error()]() mutable {
                                          std::move(handler)(nullptr, Outcome(std::unexpect, refusal));
                                      });
                    return;
                }
                // The caller's executor counts the work as outstanding until the answer is back, as for
                // any asynchronous operation, so that its loop does not run dry in the meantime.
                boost::asio::post(
                    pool_, [this, held = std::move(*admission), work = boost::asio::make_work_guard(caller),
                            handler = std::move(handler), job = std::move(job)]() mutable {
                        std::exception_ptr failure;
                        Outcome outcome;
                        try {
                            outcome.emplace(job(hasher_));
                        } catch (...) {
                            failure = std::current_exception();
                        }
                        boost::asio::post(work.get_executor(), [handler = std::move(handler), failure,
                                                                outcome = std::move(outcome)]() mutable {
                            std::move(handler)(failure, std::move(outcome));
                        });
                    });
            },
            boost::asio::use_awaitable, std::move(work));
    }

    // Refuses new work and waits until the admitted work has finished. Called when the service stops,
    // while the I/O threads still run to take the results.
    void stop();
    // Work admitted and not yet finished: running or queued.
    [[nodiscard]] std::size_t backlog() const;

  private:
    // One admitted piece of work; gives its place back when destroyed, however the work ends.
    class Admission {
      public:
        explicit Admission(PasswordWorkers& owner) : owner_(&owner) {}
        Admission(Admission&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Admission& operator=(Admission&&) = delete;
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        ~Admission() {
            if (owner_ != nullptr) owner_->release();
        }

      private:
        PasswordWorkers* owner_;
    };

    std::expected<Admission, PasswordWorkRefusal> admit();
    void release();

    const PasswordHasher hasher_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t admitted_ = 0;
    bool stopping_ = false;
    boost::asio::thread_pool pool_;
};

}  // namespace parlune::service::auth
