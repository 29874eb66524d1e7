#pragma once

#include "app/host_services.h"
#include "app/main_window.h"
#include "bridge/bridge_host.h"
#include "bridge/request_registry.h"
#include "config/host_config.h"

namespace parlune::bridge {

// The platform-service requests ("window.minimize", "globalShortcut.register", …). `window` and
// `bridge` must outlive the registry's use.
void registerPlatformRequests(RequestRegistry& registry, app::HostServices& services,
                              const config::HostConfig& config, app::MainWindow*& window,
                              BridgeHost*& bridge);

}  // namespace parlune::bridge
