#pragma once

#include <optional>
#include <string>

#include "config/config.h"
#include "voice/livekit_token.h"

namespace parlune::service::voice {

// Where admitted users connect and what signs their tokens.
struct MediaEndpoint {
    std::string url;
    LiveKitCredentials credentials;
};

// LiveKit refuses secrets shorter than this, and a shorter HMAC key could be guessed from a token.
inline constexpr std::size_t kMinimumLiveKitSecretBytes = 32;

// The configured LiveKit deployment (--livekit-url), or else the embedded media service at the public
// origin's "/media" (http becomes ws, https wss). Nothing while no key and long enough secret are
// configured: no token is ever signed with a weak key.
std::optional<MediaEndpoint> mediaEndpoint(const config::Config& config);

}  // namespace parlune::service::voice
