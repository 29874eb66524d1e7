/*
 * Decides which media URL clients get and with which credentials their tokens are signed, or that
 * there is no media service.
 */
#include "voice/media_endpoint.h"

#include <string_view>

namespace parlune::service::voice {
namespace {

// Trailing slashes go first so that "/media" does not follow a double slash. An origin with
// neither scheme keeps its text.
std::string embeddedMediaUrl(std::string_view origin) {
    while (origin.ends_with('/')) origin.remove_suffix(1);
    std::string url;
    if (origin.starts_with("https://")) {
        url = "wss://" + std::string(origin.substr(8));
    } else if (origin.starts_with("http://")) {
        url = "ws://" + std::string(origin.substr(7));
    } else {
        url = std::string(origin);
    }
    return url + "/media";
}

}  // namespace

std::optional<MediaEndpoint> mediaEndpoint(const config::Config& config) {
    if (config.livekitKey.empty() || config.livekitSecret.size() < kMinimumLiveKitSecretBytes)
        return std::nullopt;
    // A configured URL is used as written, without "/media" added.
    return MediaEndpoint{
        config.livekitUrl.empty() ? embeddedMediaUrl(config.publicOrigin) : config.livekitUrl,
        {config.livekitKey, config.livekitSecret},
    };
}

}  // namespace parlune::service::voice
