/*
 * Fills in, directly in the passed config, whichever of the media key and secret is still empty,
 * and returns early once nothing is left to resolve.
 */
#include "config/embedded_livekit.h"

#include "config/secret_file.h"

namespace parlune::service::config {

std::expected<void, std::string> resolveEmbeddedLiveKit(Config& config) {
    if (!config.livekitUrl.empty()) return {};
    if (config.livekitKey.empty()) config.livekitKey = kEmbeddedLiveKitKey;
    // A given secret wins, and then no file is read or created.
    if (!config.livekitSecret.empty()) return {};
    auto secret = loadOrCreateSecretFile(config.dataDir / "livekit-secret");
    if (!secret) return std::unexpected(secret.error());
    config.livekitSecret = std::move(*secret);
    return {};
}

}  // namespace parlune::service::config
