#pragma once

#include <expected>
#include <string>

#include "config/config.h"

namespace parlune::service::config {

// With no LiveKit URL configured the service's embedded media checks the tokens it signs itself: the key
// defaults to kEmbeddedLiveKitKey and the secret, unless one is given, is kept in <data>/livekit-secret
// like the other signing secrets. With a URL the configured key and secret are the deployment's and are
// left as they are.
std::expected<void, std::string> resolveEmbeddedLiveKit(Config& config);

}  // namespace parlune::service::config
