#pragma once

#include <boost/asio/awaitable.hpp>
#include <string>
#include <vector>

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

    [[nodiscard]] boost::asio::awaitable<Response> handle(Request& request) const;
    // The answer to a request its route handled outside handle() (a streamed body), with the CORS headers
    // its origin gets.
    [[nodiscard]] Response answer(const Request& request, HandlerResult result) const;
    [[nodiscard]] const Router& router() const { return router_; }

    // Paths that belong to the service itself and never fall back to the web client. Judged on the decoded
    // segments the router matches, so "/%61pi/x" is as much the service's as "/api/x".
    static bool isServicePath(const std::vector<std::string>& segments);

  private:
    [[nodiscard]] boost::asio::awaitable<Response> route(Request& request) const;

    const Router& router_;
    StaticFiles static_;
    CorsPolicy cors_;
};

}  // namespace parlune::service::http
