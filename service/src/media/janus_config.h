#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "config/config.h"

namespace parlune::service::media {

// Where the embedded Janus keeps its generated configuration and API socket: <data>/janus.
struct JanusLayout {
    std::filesystem::path folder;      // configuration files
    std::filesystem::path plugins;     // links to the one plugin it loads: VideoRoom
    std::filesystem::path transports;  // links to the one transport: WebSockets, on a Unix socket
    std::filesystem::path nothing;     // an empty folder for event handlers and loggers
    std::filesystem::path socket;
    std::filesystem::path log;
};

JanusLayout janusLayout(const std::filesystem::path& dataDir);

// The folder holding Janus's plugin and transport libraries, found beside its binary's installation.
std::expected<std::filesystem::path, std::string> janusLibraryFolder(
    const std::filesystem::path& janusBinary);

// The text of janus.jcfg: ICE only on the configured interfaces, no STUN server (no traffic leaves for
// one), sessions that never time out (the service ends every session it makes, and it is Janus's only
// client).
std::string janusMainConfig(const JanusLayout& layout, const config::MediaSettings& settings);
std::string janusWebSocketsConfig(const JanusLayout& layout);
std::string janusVideoRoomConfig();

// Writes the configuration and the library links, replacing what an earlier start left.
std::expected<void, std::string> writeJanusConfig(const JanusLayout& layout,
                                                  const config::MediaSettings& settings);

}  // namespace parlune::service::media
