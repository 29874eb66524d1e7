#pragma once

#include <cstddef>
#include <functional>

namespace parlune::app {

// Runs `work` on a new thread with a stack of `stackBytes` and waits for it. Returns false when the
// thread could not be created.
bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace parlune::app
