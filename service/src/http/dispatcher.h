#pragma once

#include "http/cors.h"
#include "http/request.h"
#include "http/response.h"
#include "http/router.h"
#include "http/static_files.h"

namespace parlune::service::http {

// Decides the answer to one request: CORS preflight, a route, the web client's files, or an ApiError.
class Dispatcher {
  public:
    Dispatcher(const Router& router, StaticFiles staticFiles, CorsPolicy cors)
        : router_(router), static_(std::move(staticFiles)), cors_(std::move(cors)) {}

    [[nodiscard]] Response handle(Request& request) const;
    [[nodiscard]] const Router& router() const { return router_; }

    // Paths that belong to the service itself and never fall back to the web client.
    static bool isServicePath(std::string_view path);

  private:
    [[nodiscard]] Response route(Request& request) const;

    const Router& router_;
    StaticFiles static_;
    CorsPolicy cors_;
};

}  // namespace parlune::service::http
