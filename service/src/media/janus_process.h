#pragma once

#include <sys/types.h>

#include <filesystem>

#include "config/config.h"
#include "media/janus_config.h"
#include "media/janus_transport.h"
#include "media/media_strand.h"

namespace parlune::service::media {

// Runs the embedded Janus as a child process with a configuration generated into <data>/janus, its
// output in <data>/janus/janus.log. The child dies with the service (PR_SET_PDEATHSIG), so no Janus
// outlives a crashed service and holds its ports.
class JanusProcess final : public JanusLauncher {
  public:
    JanusProcess(MediaStrand strand, const std::filesystem::path& dataDir, config::MediaSettings settings);
    JanusProcess(const JanusProcess&) = delete;
    JanusProcess& operator=(const JanusProcess&) = delete;
    ~JanusProcess() override;

    boost::asio::awaitable<std::expected<std::unique_ptr<JanusTransport>, std::string>> launch() override;
    void stop() override;

  private:
    std::expected<void, std::string> spawn();
    // The exit status when the child has ended (and is reaped), nothing while it runs.
    std::optional<int> exited();

    MediaStrand strand_;
    JanusLayout layout_;
    config::MediaSettings settings_;
    pid_t pid_ = -1;
};

}  // namespace parlune::service::media
