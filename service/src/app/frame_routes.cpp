/*
 * Registers a single anonymous route that answers with a fixed JSON status, without consulting the
 * database or any service.
 */
#include "app/frame_routes.h"

#include <boost/json/object.hpp>

namespace parlune::service::app {

void registerFrameRoutes(AppContext& context) {
    context.router.add(
        boost::beast::http::verb::get, "/api/health",
        [](http::Request&) -> http::HandlerResult {
            return http::Response::json(boost::json::object{{"status", "ok"}});
        },
        http::RouteOptions::anonymous());
}

}  // namespace parlune::service::app
