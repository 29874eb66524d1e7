#include "http/dispatcher.h"

namespace parlune::service::http {
namespace {

using boost::beast::http::verb;

}  // namespace

bool Dispatcher::isServicePath(const std::vector<std::string>& segments) {
    if (segments.empty()) return false;
    const std::string& first = segments.front();
    return first == "api" || first == "hubs" || first == "storage" || first == "downloads";
}

boost::asio::awaitable<Response> Dispatcher::handle(Request& request) const {
    const auto origin = request.header("Origin");
    if (request.method() == verb::options && !request.header("Access-Control-Request-Method").empty()) {
        co_return cors_.preflight(origin);
    }
    auto response = co_await route(request);
    cors_.decorate(response, origin);
    co_return response;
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
    if (!read || isServicePath(request.segments())) co_return Response::error(ApiError::notFound());
    auto found = static_.resolve(request.path());
    if (!found) co_return Response::error(ApiError::notFound());
    auto response = Response::fromFile(found->file, found->contentType);
    // Hashed bundle names never change content; everything else must be revalidated.
    const bool immutable = request.path().starts_with("/assets/") && found->file.extension() != ".html";
    response.withHeader("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
    co_return response;
}

}  // namespace parlune::service::http
