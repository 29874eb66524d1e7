/*
 * Runs the storage upkeep on a repeating timer. scheduleStorageSweeps arms a SweepTimer whose
 * handler calls sweepStorage and then arms the timer again, until the app's shutdown signal stops
 * it. The pending handler owns the timer object, so it lives exactly as long as work is queued for
 * it.
 */
#include "storage/storage_sweep.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <iostream>
#include <utility>

namespace parlune::service::storage {

namespace {

class SweepTimer : public std::enable_shared_from_this<SweepTimer> {
  public:
    SweepTimer(boost::asio::io_context& io, std::shared_ptr<StorageBackend> backend,
               std::chrono::seconds interval, std::chrono::seconds lifetime)
        : timer_(boost::asio::make_strand(io)),
          backend_(std::move(backend)),
          interval_(interval),
          lifetime_(lifetime) {}

    // The wait starts only once the previous sweep has finished, so sweeps never overlap and a
    // slow one pushes the next back. Needs a shared_ptr owner already in place, because of
    // shared_from_this.
    void arm() {
        timer_.expires_after(interval_);
        timer_.async_wait([self = shared_from_this()](boost::system::error_code error) {
            // cancel() cannot recall a handler that is already queued with success; stopped_
            // catches that case. Returning here drops the last queued reference.
            if (error || self->stopped_) return;
            sweepStorage(*self->backend_, self->lifetime_);
            self->arm();
        });
    }

    // On the timer's strand, so it never races a sweep that is about to re-arm.
    void stop() {
        boost::asio::post(timer_.get_executor(), [self = shared_from_this()] {
            self->stopped_ = true;
            self->timer_.cancel();
        });
    }

  private:
    boost::asio::steady_timer timer_;
    std::shared_ptr<StorageBackend> backend_;
    std::chrono::seconds interval_;
    std::chrono::seconds lifetime_;
    bool stopped_ = false;
};

}  // namespace

void sweepStorage(StorageBackend& backend, std::chrono::seconds unattachedLifetime) {
    const auto now = backend.nowSeconds();
    const auto expired = backend.unattached.expire(now, unattachedLifetime);
    // File times are compared with the file clock, not with the backend's clock, which may be a
    // replaced one.
    const auto abandoned = backend.objects.removeStagedBefore(std::filesystem::file_time_type::clock::now() -
                                                              kAbandonedStagingAge);
    backend.allowance.forgetIdle(now);
    if (expired > 0 || abandoned > 0) {
        std::cerr << "[storage] removed " << expired << " unattached objects and " << abandoned
                  << " abandoned staged files\n";
    }
}

void scheduleStorageSweeps(app::AppContext& context, std::shared_ptr<StorageBackend> backend,
                           std::chrono::seconds interval, std::chrono::seconds unattachedLifetime) {
    auto timer = std::make_shared<SweepTimer>(context.io, std::move(backend), interval, unattachedLifetime);
    timer->arm();
    // A weak reference, so the subscription does not keep the timer and its backend alive.
    context.shutdown.subscribe([weak = std::weak_ptr<SweepTimer>(timer)] {
        if (auto running = weak.lock()) running->stop();
    });
}

}  // namespace parlune::service::storage
