/*
 * Takes a request through preflight, then the router, then the static files, and ends in an
 * ApiError when none of them answers. handle() is the usual way in, and answer() does the closing
 * half for a result produced elsewhere; both finish with the CORS headers.
 */
#include "http/dispatcher.h"

namespace parlune::service::http {
namespace {

using boost::beast::http::verb;

}  // namespace

// Compares the whole first segment, case included: "api" matches, "apis" does not. The root path
// has no segments and so is left to the web client.
bool Dispatcher::isServicePath(const std::vector<std::string>& segments) {
    if (segments.empty()) return false;
    const std::string& first = segments.front();
    return first == "api" || first == "hubs" || first == "storage" || first == "downloads";
}

boost::asio::awaitable<Response> Dispatcher::handle(Request& request) const {
    const auto origin = request.header("Origin");
    // An OPTIONS request without this header is not a preflight and is routed like any other.
    if (request.method() == verb::options && !request.header("Access-Control-Request-Method").empty()) {
        co_return cors_.preflight(origin);
    }
    auto response = co_await route(request);
    // Errors are decorated too, otherwise a page from an allowed origin could not read why its
    // request failed.
    cors_.decorate(response, origin);
    co_return response;
}

Response Dispatcher::answer(const Request& request, HandlerResult result) const {
    auto response = result ? std::move(*result) : Response::error(result.error());
    cors_.decorate(response, request.header("Origin"));
    return response;
}

boost::asio::awaitable<Response> Dispatcher::route(Request& request) const {
    if (!request.pathIsValid()) co_return Response::error(ApiError::notFound());
    const auto match = router_.match(request.method(), request.segments());
    if (match.kind == Router::MatchKind::found) {
        auto result = co_await router_.dispatch(*match.route, request);
        co_return result ? std::move(*result) : Response::error(result.error());
    }
    if (match.kind == Router::MatchKind::wrongMethod) co_return Response::error(ApiError::methodNotAllowed());

    const bool read = request.method() == verb::get || request.method() == verb::head;
    // An unknown service path must fail as not found here, before the static files get a chance to
    // answer it.
    if (!read || isServicePath(request.segments())) co_return Response::error(ApiError::notFound());
    auto response = static_.serve(request.path());
    co_return response ? std::move(*response) : Response::error(ApiError::notFound());
}

}  // namespace parlune::service::http
