/*
 * Builds the storage domain from the app's configuration. registerWith creates one StorageBackend
 * and shares it between the upload service, the upload and object routes and the sweeps, so all of
 * them work on the same objects, markers and allowance. The release routes need only their folder.
 */
#include "storage/storage_domain.h"

#include <memory>

#include "storage/disk_upload_service.h"
#include "storage/object_routes.h"
#include "storage/release_routes.h"
#include "storage/storage_sweep.h"
#include "storage/upload_route.h"

namespace parlune::service::storage {

namespace {

void registerWith(app::AppContext& context, const StorageOptions& options) {
    const auto& config = context.config;
    const UploadLimits limits{config.maxOpenUploadSessions, config.uploadBytesPerWindow, config.uploadWindow};
    auto backend =
        std::make_shared<StorageBackend>(config.dataDir, config.storageSecret, options.wallClock, limits);
    context.services.provide<UploadService>(
        std::make_shared<DiskUploadService>(backend, config.publicOrigin, config.maxUploadBytes));
    registerUploadRoute(context.router, backend, config.maxUploadBytes);
    registerObjectRoutes(context.router, backend);
    registerReleaseRoutes(context.router, config.releasesDir);
    scheduleStorageSweeps(context, backend, config.storageSweepInterval, config.unattachedObjectLifetime);
}

}  // namespace

void registerRoutes(app::AppContext& context) {
    registerWith(context, StorageOptions{});
}

app::DomainSetup domainWith(StorageOptions options) {
    // The setup runs after domainWith has returned, so the lambda owns the options instead of
    // referring to the parameter.
    return [options = std::move(options)](app::AppContext& context) { registerWith(context, options); };
}

}  // namespace parlune::service::storage
