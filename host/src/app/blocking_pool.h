#pragma once

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace parlune::app {

// Threads for work that blocks (disk writes, process starts), kept apart from the global pool so a slow
// disk never starves other tasks.
QThreadPool& blockingPool();

// Runs `work` on the blocking pool and hands its result to `done` on the main thread. `work` must not
// throw: an escaping exception would leave `done` uncalled.
template <typename Work, typename Done>
void runBlocking(Work work, Done done) {
    (void)QtConcurrent::run(&blockingPool(), [work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    });
}

}  // namespace parlune::app
