#include "http/dispatcher.h"

namespace parlune::service::http {
namespace {

using boost::beast::http::verb;

bool underPrefix(std::string_view path, std::string_view prefix) {
    return path == prefix || (path.starts_with(prefix) && path[prefix.size()] == '/');
}

}  // namespace

bool Dispatcher::isServicePath(std::string_view path) {
    return underPrefix(path, "/api") || underPrefix(path, "/hubs") || underPrefix(path, "/storage") ||
           underPrefix(path, "/downloads");
}

Response Dispatcher::handle(Request& request) const {
    const auto origin = request.header("Origin");
    if (request.method() == verb::options && !request.header("Access-Control-Request-Method").empty()) {
        return cors_.preflight(origin);
    }
    auto response = route(request);
    cors_.decorate(response, origin);
    return response;
}

Response Dispatcher::route(Request& request) const {
    if (!request.pathIsValid()) return Response::error(ApiError::notFound());
    const auto match = router_.match(request.method(), request.segments());
    if (match.kind == Router::MatchKind::found) {
        auto result = router_.dispatch(*match.route, request);
        return result ? std::move(*result) : Response::error(result.error());
    }
    if (match.kind == Router::MatchKind::wrongMethod) return Response::error(ApiError::methodNotAllowed());

    const bool read = request.method() == verb::get || request.method() == verb::head;
    if (!read || isServicePath(request.path())) return Response::error(ApiError::notFound());
    auto found = static_.resolve(request.path());
    if (!found) return Response::error(ApiError::notFound());
    auto response = Response::fromFile(found->file, found->contentType);
    // Hashed bundle names never change content; everything else must be revalidated.
    const bool immutable = request.path().starts_with("/assets/") && found->file.extension() != ".html";
    response.withHeader("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
    return response;
}

}  // namespace parlune::service::http
