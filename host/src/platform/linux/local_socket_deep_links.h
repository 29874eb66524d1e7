#pragma once

// "parlune:" links on Linux. The desktop file hands a clicked link to a new process as an argument; that
// process passes it over a per-user local socket to the instance already running, and exits.

#include <QString>

namespace parlune::platform {

// Where the running instance listens: inside the user's runtime directory, which only the user can enter.
QString deepLinkSocketPath();

// The most one handover may carry; anything bigger is refused on both sides.
inline constexpr qsizetype kMaxDeepLinkMessageBytes = qsizetype{64} * 1024;

}  // namespace parlune::platform
