#include "legal/legal_routes.h"

#include "legal/legal_catalog.h"

namespace parlune::service::legal {

void registerRoutes(http::Router& router) {
    router.add(
        boost::beast::http::verb::get, "/api/legal/catalog",
        [](http::Request& request) -> http::HandlerResult {
            auto response = http::Response::json(
                catalogJson(languageFromAcceptLanguage(request.header("Accept-Language"))));
            // The answer depends on the language asked for; caches must keep the two apart.
            response.withHeader("Vary", "Accept-Language");
            return response;
        },
        http::RouteOptions::anonymous());
}

}  // namespace parlune::service::legal
