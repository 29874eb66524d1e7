#pragma once

namespace parlune::service::auth {

// Initialises libsodium once per process; false when the library cannot run (no entropy source).
// Every function here that needs randomness or hashing calls it first.
bool ensureSodium();

}  // namespace parlune::service::auth
