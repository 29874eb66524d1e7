#pragma once

#include "app/app_context.h"
#include "hub/hub_options.h"

namespace parlune::service::hub {

// The chat hub: provides HubService, serves POST /hubs/chat/negotiate and the WebSocket at /hubs/chat,
// and closes every connection (letting clients reconnect) when the service stops.
void registerRoutes(app::AppContext& context);

// The same with other timings or limits (tests, benchmarks).
app::DomainSetup domainWithOptions(HubOptions options);

}  // namespace parlune::service::hub
