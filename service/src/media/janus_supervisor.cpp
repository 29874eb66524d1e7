/*
 * Keeps at most one Janus client and hands it to callers that wait for it. ready() queues a waiter
 * and starts a launch; launch() runs detached on the strand, and settle() gives its client or its
 * error to the waiters together. When a running client closes, lost() drops it, tells the listener
 * and launches again, not before notBefore_. client_, launching_ and stopped_ together keep two
 * launches from overlapping.
 */
#include "media/janus_supervisor.h"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <iostream>
#include <utility>

namespace parlune::service::media {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

JanusSupervisor::JanusSupervisor(MediaStrand strand, std::unique_ptr<JanusLauncher> launcher,
                                 SupervisorTimings timings)
    : strand_(std::move(strand)), launcher_(std::move(launcher)), timings_(timings) {}

void JanusSupervisor::setListeners(std::function<void(const boost::json::object&)> onEvent,
                                   std::function<void()> onLost) {
    onEvent_ = std::move(onEvent);
    onLost_ = std::move(onLost);
}

asio::awaitable<JanusSupervisor::Ready> JanusSupervisor::ready(Clock::time_point deadline) {
    if (stopped_) co_return std::unexpected("The media service is stopping.");
    if (client_) co_return client_;
    // Waiting before the launch starts: a launch that needs no wait settles at once.
    auto waiter = std::make_shared<Awaited<Ready>>(strand_);
    waiters_.push_back(waiter);
    startLaunch();
    auto outcome = co_await waiter->wait(deadline);
    // settle() may have emptied the list already. After a timeout this takes out only this waiter;
    // the launch goes on for the others.
    std::erase(waiters_, waiter);
    if (!outcome) co_return std::unexpected("Janus did not start in time.");
    co_return std::move(*outcome);
}

void JanusSupervisor::stop() {
    // Set before the client closes: should that lead to lost(), startLaunch() then does nothing.
    if (std::exchange(stopped_, true)) return;
    if (auto client = std::exchange(client_, nullptr)) client->close();
    launcher_->stop();
    settle(std::unexpected("The media service is stopping."));
}

void JanusSupervisor::startLaunch() {
    // The exchange stands last because only launch() clears launching_; setting it without
    // launching would block later launches.
    if (stopped_ || client_ || std::exchange(launching_, true)) return;
    asio::co_spawn(strand_, launch(shared_from_this()), asio::detached);
}

asio::awaitable<void> JanusSupervisor::launch(std::shared_ptr<JanusSupervisor> self) {
    if (Clock::now() < self->notBefore_) {
        asio::steady_timer pause(self->strand_, self->notBefore_);
        co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
    }
    auto transport = co_await self->launcher_->launch();
    self->launching_ = false;
    // stop() came during the launch and has settled the waiters; what came up since is ended here.
    if (self->stopped_) {
        self->launcher_->stop();
        co_return;
    }
    if (!transport) {
        std::cerr << "[media] Janus did not start: " << transport.error() << '\n';
        self->pauseAfterFailure();
        // Nothing retries from here: the next ready() launches again and waits out the pause.
        self->settle(std::unexpected(transport.error()));
        co_return;
    }
    self->client_ =
        std::make_shared<JanusClient>(self->strand_, std::move(*transport), self->timings_.requestTimeout);
    self->startedAt_ = Clock::now();
    // The supervisor owns the client that keeps these callbacks, so a strong pointer would make a
    // cycle.
    std::weak_ptr<JanusSupervisor> weak = self;
    self->client_->start(
        [weak](const boost::json::object& event) {
            if (auto live = weak.lock(); live && live->onEvent_) live->onEvent_(event);
        },
        [weak] {
            if (auto live = weak.lock()) live->lost();
        });
    self->settle(self->client_);
}

void JanusSupervisor::lost() {
    std::cerr << "[media] the connection to Janus was lost; every media participant is disconnected\n";
    // Cleared first, or startLaunch() below would find a client and return.
    client_.reset();
    launcher_->stop();
    if (Clock::now() - startedAt_ >= timings_.healthyRun) quickFailures_ = 0;
    pauseAfterFailure();
    if (onLost_) onLost_();
    // Started again at once (after the pause), so the next join finds it ready.
    startLaunch();
}

void JanusSupervisor::pauseAfterFailure() {
    // Doubles with every quick failure: a Janus that cannot start is not restarted in a tight loop.
    const int doublings = std::min(quickFailures_++, 16);
    const std::chrono::milliseconds grown = timings_.firstRestartPause * (std::int64_t{1} << doublings);
    // With the default timings the pauses are 0.5, 1, 2, 4, 8 and 16 s, then 30 s, since 32 s is
    // over the limit.
    const auto pause = std::min(timings_.longestRestartPause, grown);
    notBefore_ = Clock::now() + pause;
}

void JanusSupervisor::settle(const Ready& outcome) {
    // The list is swapped out first, so waiters that come or go meanwhile do not disturb the loop.
    for (const auto& waiter : std::exchange(waiters_, {})) waiter->set(outcome);
}

}  // namespace parlune::service::media
