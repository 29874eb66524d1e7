#pragma once

// The HTTP side of the chat hub: the negotiate request and the WebSocket upgrade that follows it.

#include <memory>
#include <string_view>

#include "app/service_registry.h"
#include "app/shutdown_signal.h"
#include "http/router.h"
#include "hub/chat_hub.h"

namespace parlune::service::hub {

inline constexpr std::string_view kHubPath = "/hubs/chat";
inline constexpr std::string_view kNegotiatePath = "/hubs/chat/negotiate";

// Checks an open connection's sign-in again with the auth domain's verifier.
AccessCheck accessCheck(const app::ServiceRegistry& services);

// POST /hubs/chat/negotiate?negotiateVersion=1. The token comes as a bearer header or as the
// `access_token` query value, so the route is anonymous to the router and checks it itself.
http::Handler negotiateHandler(std::shared_ptr<ChatHub> hub, const app::ServiceRegistry& services);

// GET /hubs/chat?id=<connection token> with a WebSocket upgrade. Refused before the upgrade: 401 without
// a valid token, 404 for an unknown, used or expired connection token, 403 for another user's token, 429
// when the user already holds all the connections one user may, 503 while the service stops.
http::UpgradeHandler connectHandler(std::shared_ptr<ChatHub> hub, const app::ServiceRegistry& services,
                                    app::ShutdownSignal& shutdown);

}  // namespace parlune::service::hub
