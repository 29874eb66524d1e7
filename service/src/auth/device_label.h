#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::auth {

// A short name for the device of a session, such as "Firefox on Linux" or "Parlune desktop on macOS",
// read from its User-Agent; nothing when the agent names neither a known browser nor a known system.
std::optional<std::string> deviceLabelFromUserAgent(std::string_view userAgent);

}  // namespace parlune::service::auth
