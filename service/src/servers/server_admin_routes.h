#pragma once

// Running a server as a whole: renaming it, deleting it (owner only) and leaving it. Each change reaches
// the affected clients over the hub, and whoever loses the server loses its hub groups with it.

#include <memory>

#include "app/app_context.h"
#include "servers/server_repository.h"

namespace parlune::service::servers {

void registerServerAdminRoutes(app::AppContext& context, std::shared_ptr<ServerRepository> repository);

}  // namespace parlune::service::servers
