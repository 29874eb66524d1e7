/*
 * Wires the chat hub into the application: one ChatHub is offered as HubService and shared by the
 * negotiate route, the upgrade route and the shutdown subscriber.
 */
#include "hub/hub_domain.h"

#include <memory>

#include "hub/chat_hub.h"
#include "hub/hub_endpoints.h"

namespace parlune::service::hub {

namespace {

void registerHub(app::AppContext& context, const HubOptions& options) {
    auto hub = std::make_shared<ChatHub>(options, accessCheck(context.services));
    context.services.provide<HubService>(hub);
    context.router.add(boost::beast::http::verb::post, kNegotiatePath,
                       negotiateHandler(hub, context.services), http::RouteOptions::anonymous());
    context.router.addUpgrade(kHubPath, connectHandler(hub, context.services, context.shutdown));
    // The weak pointer keeps this subscription from prolonging the hub's life; if the hub is
    // already gone, there is nothing to close.
    context.shutdown.subscribe([weak = std::weak_ptr<ChatHub>(hub)] {
        if (auto open = weak.lock()) open->closeForShutdown();
    });
}

}  // namespace

void registerRoutes(app::AppContext& context) {
    HubOptions options;
    options.maxConnectionsPerUser = context.config.maxHubConnectionsPerUser;
    registerHub(context, options);
}

app::DomainSetup domainWithOptions(HubOptions options) {
    // The options are copied into the setup function, which may run after this call returns.
    return [options](app::AppContext& context) { registerHub(context, options); };
}

}  // namespace parlune::service::hub
