#pragma once

#include <boost/asio/awaitable.hpp>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "media/janus_transport.h"
#include "media/media_strand.h"

namespace parlune::service::media {

// The Janus API over its WebSockets transport on a Unix socket: no port to pick, so any number of services
// run side by side, and only the owner of the data folder can reach it. One attempt; Janus may not be
// listening yet.
boost::asio::awaitable<std::expected<std::unique_ptr<JanusTransport>, std::string>> openJanusSocket(
    MediaStrand strand, std::filesystem::path socketPath);

}  // namespace parlune::service::media
