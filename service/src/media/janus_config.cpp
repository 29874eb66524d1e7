/*
 * Prepares the folder that the embedded Janus starts from. janusLayout() derives the paths, and
 * writeJanusConfig() checks them, locates the installed libraries, rebuilds the link folders and
 * writes the three texts built here. The path checks and the library search come before the first
 * change on disk, so a refusal there leaves an earlier configuration as it was. It also removes
 * the API socket, so it has to run before Janus is started, not beside it.
 */
#include "media/janus_config.h"

#include <array>
#include <fstream>
#include <system_error>

namespace parlune::service::media {
namespace {

// Relative to the library folder; the file name at the end also becomes the name of the link.
constexpr std::string_view kPlugin = "plugins/libjanus_videoroom.so";
constexpr std::string_view kTransport = "transports/libjanus_websockets.so";
// Linux gives a socket path 108 bytes, one of them for the terminating zero.
constexpr std::size_t kMaxSocketPathBytes = 107;

// A path inside a quoted Janus setting: a quote or backslash would end or escape it.
bool quotable(const std::filesystem::path& path) {
    const auto& text = path.native();
    return text.find_first_of("\"\\\n\r") == std::string::npos;
}

std::expected<void, std::string> writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a full disk shows in the stream's state only
    // after this. A failed open is caught by the same test.
    out.close();
    if (!out) return std::unexpected("cannot write " + file.string());
    return {};
}

// Janus loads the libraries it finds in its module folders, so the folder is rebuilt around a
// single link. remove_all deletes an old link without following it, leaving the installed library
// alone.
std::expected<void, std::string> linkOnly(const std::filesystem::path& folder,
                                          const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected("cannot create " + folder.string() + ": " + ec.message());
    std::filesystem::create_symlink(target, folder / target.filename(), ec);
    if (ec)
        return std::unexpected("cannot link " + target.string() + " into " + folder.string() + ": " +
                               ec.message());
    return {};
}

}  // namespace

JanusLayout janusLayout(const std::filesystem::path& dataDir) {
    // Made absolute because these paths are written into Janus's settings: "data" under /srv
    // becomes /srv/data/janus, whatever the working directory is later.
    const auto folder = std::filesystem::absolute(dataDir) / "janus";
    // The order must match JanusLayout's fields. All are paths, so a swapped pair would still
    // compile.
    return {folder,          folder / "plugins",  folder / "transports",
            folder / "none", folder / "api.sock", folder / "janus.log"};
}

std::expected<std::filesystem::path, std::string> janusLibraryFolder(
    const std::filesystem::path& janusBinary) {
    // /usr/bin/janus keeps its modules in /usr/lib/<multiarch triplet>/janus or /usr/lib/janus.
    const auto prefix = janusBinary.parent_path().parent_path();
    // For /usr/bin/janus the prefix is /usr, so /usr/lib/janus is tried first, then folders such
    // as /usr/lib/x86_64-linux-gnu/janus. A Janus in /opt/janus/bin is looked for under
    // /opt/janus/lib.
    std::vector<std::filesystem::path> candidates{prefix / "lib" / "janus"};
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable lib folder from throwing; the loop
    // ends and the message below reports that nothing was found.
    for (std::filesystem::directory_iterator it(prefix / "lib", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec)) candidates.push_back(it->path() / "janus");
    }
    // Both libraries must be in the same folder, so that a plugin is not paired with another
    // installation's transport.
    for (const auto& candidate : candidates) {
        if (std::filesystem::exists(candidate / kPlugin, ec) &&
            std::filesystem::exists(candidate / kTransport, ec))
            return candidate;
    }
    return std::unexpected("no Janus VideoRoom plugin and WebSockets transport found under " +
                           (prefix / "lib").string() +
                           " (install the Debian package janus, or pass --media-janus)");
}

std::string janusMainConfig(const JanusLayout& layout, const config::MediaSettings& settings) {
    std::string text = "general: {\n";
    text += "  configs_folder = \"" + layout.folder.string() + "\"\n";
    text += "  plugins_folder = \"" + layout.plugins.string() + "\"\n";
    text += "  transports_folder = \"" + layout.transports.string() + "\"\n";
    text += "  events_folder = \"" + layout.nothing.string() + "\"\n";
    text += "  loggers_folder = \"" + layout.nothing.string() + "\"\n";
    text += "  debug_level = 4\n";
    text += "  session_timeout = 0\n";
    text += "  server_name = \"parlune-media\"\n";
    text += "}\n";
    text += "media: {\n";
    // Lost packets per second that make Janus report a slow link: the connection quality clients see.
    text += "  slowlink_threshold = 4\n";
    // Ports 20000 and 20100 are written as "20000-20100".
    text += "  rtp_port_range = \"" + std::to_string(settings.rtpPortMin) + "-" +
            std::to_string(settings.rtpPortMax) + "\"\n";
    text += "}\n";
    text += "nat: {\n";
    // With no interfaces configured the setting is left out, so Janus's own choice of interfaces
    // applies.
    if (!settings.iceInterfaces.empty()) text += "  ice_enforce_list = \"" + settings.iceInterfaces + "\"\n";
    text += "  nice_debug = false\n";
    text += "}\n";
    text += "plugins: {\n}\ntransports: {\n}\nevents: {\n  broadcast = false\n}\n";
    return text;
}

// openJanusSocket() connects to the path given as ws_unix, so both sides have to take it from
// layout.socket. No TCP port is named, and the admin interface stays off.
std::string janusWebSocketsConfig(const JanusLayout& layout) {
    return "general: {\n  json = \"plain\"\n  ws = true\n  ws_unix = \"" + layout.socket.string() +
           "\"\n  wss = false\n}\nadmin: {\n  admin_ws = false\n  admin_wss = false\n}\n";
}

std::string janusVideoRoomConfig() {
    // Feeds are named by participant sids and rooms by room sids.
    return "general: {\n  string_ids = true\n}\n";
}

std::expected<void, std::string> writeJanusConfig(const JanusLayout& layout,
                                                  const config::MediaSettings& settings) {
    // The other paths are this folder plus fixed names, so checking it covers them all.
    if (!quotable(layout.folder)) {
        return std::unexpected("the data folder " + layout.folder.string() +
                               " holds a quote, backslash or line break, which Janus's configuration cannot");
    }
    // A Unix socket's path has room for 107 bytes.
    if (layout.socket.native().size() > kMaxSocketPathBytes) {
        return std::unexpected("the data folder's path is too long for Janus's API socket " +
                               layout.socket.string() + "; use a shorter --data");
    }
    const auto libraries = janusLibraryFolder(settings.janusBinary);
    if (!libraries) return std::unexpected(libraries.error());
    std::error_code ec;
    std::filesystem::create_directories(layout.folder, ec);
    if (ec) return std::unexpected("cannot create " + layout.folder.string() + ": " + ec.message());
    if (auto ok = linkOnly(layout.plugins, *libraries / kPlugin); !ok) return ok;
    if (auto ok = linkOnly(layout.transports, *libraries / kTransport); !ok) return ok;
    std::filesystem::create_directories(layout.nothing, ec);
    // A socket file outlives the process that bound it, and a Unix socket cannot be bound to a
    // path that exists. A file that is already absent is no error here.
    std::filesystem::remove(layout.socket, ec);
    // Janus finds the transport's and the plugin's settings by these file names in configs_folder;
    // only janus.jcfg is passed on the command line, by JanusProcess::spawn().
    const std::array<std::pair<std::string_view, std::string>, 3> files{{
        {"janus.jcfg", janusMainConfig(layout, settings)},
        {"janus.transport.websockets.jcfg", janusWebSocketsConfig(layout)},
        {"janus.plugin.videoroom.jcfg", janusVideoRoomConfig()},
    }};
    for (const auto& [name, text] : files) {
        if (auto ok = writeFile(layout.folder / name, text); !ok) return ok;
    }
    return {};
}

}  // namespace parlune::service::media
