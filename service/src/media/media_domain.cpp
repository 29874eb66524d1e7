#include "media/media_domain.h"

#include <boost/asio/strand.hpp>
#include <utility>

#include "media/janus_process.h"
#include "media/media_endpoints.h"
#include "media/media_service.h"

namespace parlune::service::media {
namespace {

void registerMedia(app::AppContext& context, MediaDomainOptions options) {
    if (!context.config.livekitUrl.empty()) return;
    auto strand = boost::asio::make_strand(context.io);
    auto launcher = options.launcher ? options.launcher(strand)
                                     : std::make_unique<JanusProcess>(strand, context.config.dataDir,
                                                                      context.config.media);
    auto presence = std::make_shared<MediaPresence>();
    context.services.provide(presence);
    auto service = std::make_shared<MediaService>(strand, std::move(launcher), options.media, presence);
    service->start();
    presence->endConnections = [weak = std::weak_ptr<MediaService>(service)](const std::string& room,
                                                                             const std::string& identity) {
        if (auto live = weak.lock()) live->endConnections(room, identity);
    };
    registerMediaEndpoints(context, service);
    // The routes hold it weakly; this is its one owner until the service stops, so that its strand and
    // Janus connection end with the I/O context that runs them, not after it.
    context.shutdown.subscribe([owner = std::make_shared<std::shared_ptr<MediaService>>(std::move(service))] {
        if (auto running = std::exchange(*owner, nullptr)) running->shutdown();
    });
}

}  // namespace

void registerRoutes(app::AppContext& context) {
    registerMedia(context, {});
}

app::DomainSetup domainWith(MediaDomainOptions options) {
    return [options = std::move(options)](app::AppContext& context) { registerMedia(context, options); };
}

}  // namespace parlune::service::media
