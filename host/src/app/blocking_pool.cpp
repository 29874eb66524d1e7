#include "app/blocking_pool.h"

namespace parlune::app {

namespace {
// Blocking tasks mostly wait on the OS rather than use the CPU, so allow more threads than cores.
constexpr int kMaxBlockingThreads = 16;

struct BlockingPool : QThreadPool {
    BlockingPool() { setMaxThreadCount(kMaxBlockingThreads); }
};
}  // namespace

QThreadPool& blockingPool() {
    static BlockingPool pool;
    return pool;
}

}  // namespace parlune::app
