/*
 * Remembers the outcome of the first libsodium initialisation for later calls.
 */
#include "auth/sodium_init.h"

#include <sodium.h>

namespace parlune::service::auth {

bool ensureSodium() {
    // sodium_init returns 1 when already initialised, which also counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace parlune::service::auth
