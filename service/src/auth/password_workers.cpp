/*
 * Counts admitted password jobs under one mutex: admit() takes a place or refuses, the Admission
 * it hands out returns the place through release(), and stop() refuses newcomers and sleeps until
 * the count is zero.
 */
#include "auth/password_workers.h"

#include <algorithm>

namespace parlune::service::auth {

// With 4 threads and a queue of 16, 20 jobs fit; 0 threads is raised to 1.
PasswordWorkers::PasswordWorkers(PasswordHasher hasher, unsigned threads, std::size_t queueLength)
    : hasher_(hasher), capacity_(std::max(1U, threads) + queueLength), pool_(std::max(1U, threads)) {}

PasswordWorkers::~PasswordWorkers() {
    stop();
    pool_.join();
}

std::expected<PasswordWorkers::Admission, PasswordWorkRefusal> PasswordWorkers::admit() {
    const std::lock_guard lock(mutex_);
    if (stopping_) return std::unexpected(PasswordWorkRefusal::stopping);
    if (admitted_ >= capacity_) return std::unexpected(PasswordWorkRefusal::busy);
    ++admitted_;
    return Admission(*this);
}

void PasswordWorkers::release() {
    const std::lock_guard lock(mutex_);
    if (--admitted_ == 0) idle_.notify_all();
}

void PasswordWorkers::stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    idle_.wait(lock, [this] { return admitted_ == 0; });
}

std::size_t PasswordWorkers::backlog() const {
    const std::lock_guard lock(mutex_);
    return admitted_;
}

}  // namespace parlune::service::auth
