#pragma once

#include "app/host_services.h"
#include "bridge/request_registry.h"
#include "tray/tray_menu.h"

namespace parlune::bridge {

// The six host commands. `tray` may be null until the tray exists; a sync then fails.
void registerHostCommands(RequestRegistry& registry, app::HostServices& services,
                          const std::function<const tray::TrayMenuState*()>& tray);

}  // namespace parlune::bridge
