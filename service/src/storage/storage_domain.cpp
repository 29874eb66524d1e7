#include "storage/storage_domain.h"

#include <memory>

#include "storage/disk_upload_service.h"
#include "storage/object_routes.h"
#include "storage/release_routes.h"
#include "storage/upload_route.h"

namespace parlune::service::storage {

void registerRoutes(app::AppContext& context) {
    const auto& config = context.config;
    auto backend =
        std::make_shared<StorageBackend>(config.dataDir, config.storageSecret, auth::systemWallClock());
    context.services.provide<UploadService>(
        std::make_shared<DiskUploadService>(backend, config.publicOrigin, config.maxUploadBytes));
    registerUploadRoute(context.router, backend, config.maxUploadBytes);
    registerObjectRoutes(context.router, backend);
    registerReleaseRoutes(context.router, config.releasesDir);
}

}  // namespace parlune::service::storage
