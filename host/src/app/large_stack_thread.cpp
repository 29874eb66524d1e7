#include "app/large_stack_thread.h"

#include <pthread.h>

namespace parlune::app {

namespace {
void* runWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}
}  // namespace

bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool sized = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    pthread_t thread{};
    const bool started = sized && pthread_create(&thread, &attributes, &runWork,
                                                 const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace parlune::app
