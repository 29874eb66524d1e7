#pragma once

#include <functional>
#include <memory>

#include "app/app_context.h"
#include "media/janus_transport.h"
#include "media/media_options.h"
#include "media/media_strand.h"

namespace parlune::service::media {

// What the domain runs with; tests swap the Janus for a fake and shorten the waits.
struct MediaDomainOptions {
    MediaOptions media;
    // Empty: the embedded Janus process (janus_process.h).
    std::function<std::unique_ptr<JanusLauncher>(MediaStrand strand)> launcher;
};

// The embedded media service, when no LiveKit URL is configured: its routes, and the MediaPresence the
// voice domain follows. Registers before the voice domain.
void registerRoutes(app::AppContext& context);
app::DomainSetup domainWith(MediaDomainOptions options);

}  // namespace parlune::service::media
