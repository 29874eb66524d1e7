/*
 * Keeps the route table and runs the handler a request leads to. The caller first gets a route
 * from match and then passes it with the same request to dispatch, or to openStream when the body
 * is still to come. Both go through admit, which fills the path parameters and the user id before
 * the handler sees the request. Errors returned by authenticators and handlers are passed on as
 * they are, while exceptions are caught and turned into errors.
 */
#include "http/router.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "http/handler_guard.h"

namespace parlune::service::http {
namespace {

std::vector<std::string> splitPattern(std::string_view pattern) {
    std::vector<std::string> segments;
    std::size_t start = pattern.starts_with('/') ? 1 : 0;
    while (start <= pattern.size()) {
        const auto slash = pattern.find('/', start);
        const auto end = slash == std::string_view::npos ? pattern.size() : slash;
        segments.emplace_back(pattern.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}

// A trailing slash names the same resource.
std::size_t significantSize(const std::vector<std::string>& segments) {
    return (!segments.empty() && segments.back().empty()) ? segments.size() - 1 : segments.size();
}

// Only a '*' in the last segment lets a pattern match a longer path.
bool isTail(const std::vector<std::string>& pattern) {
    return !pattern.empty() && pattern.back().starts_with('*');
}

bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& segments) {
    const auto size = significantSize(segments);
    // A tail has to stand for at least one segment: {"storage", "*key"} refuses "/storage" (1 < 2)
    // and takes "/storage/a/b" (3). Without a tail the counts must be equal.
    if (isTail(pattern) ? size < pattern.size() : size != pattern.size()) return false;
    for (std::size_t i = 0; i < size; ++i) {
        // Segments beyond the pattern are checked against its tail: for "/storage/a/b", index 2 is
        // clamped to 1, "*key".
        const std::string& part = pattern[std::min(i, pattern.size() - 1)];
        if (part.starts_with(':') || part.starts_with('*')) {
            if (segments[i].empty()) return false;
        } else if (part != segments[i]) {
            return false;
        }
    }
    return true;
}

// The encoded path from its segment `index` on, without a trailing slash.
std::string encodedRest(std::string_view path, std::size_t index) {
    // Counted as Request::segments() counts them: Boost.URL takes a leading "/./" for a prefix, not a
    // segment, so "/./storage/k" is "/storage/k".
    std::size_t start = path.starts_with("/./") ? 3 : path.starts_with('/') ? 1 : 0;
    // Skips `index` segments: in "/storage/a%2Fb/c" with index 1, start moves from 1 to 9 and the
    // rest is "a%2Fb/c". When the segments run out, start becomes path.size() + 1, which ends the
    // loop and gives an empty result.
    for (std::size_t i = 0; i < index && start <= path.size(); ++i) {
        const auto slash = path.find('/', start);
        start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    }
    if (start > path.size()) return {};
    std::string_view rest = path.substr(start);
    if (rest.ends_with('/')) rest.remove_suffix(1);
    return std::string(rest);
}

}  // namespace

void Router::add(boost::beast::http::verb method, std::string_view pattern, Handler handler,
                 RouteOptions options) {
    // The values follow the order of Route's fields, and each of the three add methods fills
    // exactly one of the handler fields; dispatch tells the kinds apart by which one is set.
    routes_.push_back(Route{method, splitPattern(pattern), std::move(handler), options, nullptr, nullptr});
}

void Router::addAsync(boost::beast::http::verb method, std::string_view pattern, AsyncHandler handler,
                      RouteOptions options) {
    routes_.push_back(Route{method, splitPattern(pattern), nullptr, options, std::move(handler), nullptr});
}

void Router::addStreaming(boost::beast::http::verb method, std::string_view pattern, StreamHandler handler,
                          RouteOptions options) {
    routes_.push_back(Route{method, splitPattern(pattern), nullptr, options, nullptr, std::move(handler)});
}

void Router::addUpgrade(std::string_view pathPrefix, UpgradeHandler handler) {
    upgrades_.emplace_back(std::string(pathPrefix), std::move(handler));
}

// Routes are tried in the order they were added and the first that fits path and method wins, so
// "/users/me" has to be added before "/users/:id". A path that fits only under other methods gives
// wrongMethod with a null route. The pointer refers into routes_, so adding routes later can
// invalidate it.
Router::Match Router::match(boost::beast::http::verb method, const std::vector<std::string>& segments) const {
    Match result;
    for (const auto& route : routes_) {
        if (!matches(route.segments, segments)) continue;
        if (route.method == method) return {MatchKind::found, &route};
        result.kind = MatchKind::wrongMethod;
    }
    return result;
}

const UpgradeHandler* Router::findUpgrade(std::string_view path) const {
    for (const auto& [prefix, handler] : upgrades_) {
        // A prefix ends at a segment border: "/ws" takes "/ws" and "/ws/x" but not "/wsx".
        // Equality is tested first, so at the index the path is longer than the prefix.
        if (path == prefix || (path.starts_with(prefix) && path[prefix.size()] == '/')) return &handler;
    }
    return nullptr;
}

std::expected<void, ApiError> Router::admit(const Route& route, Request& request) const {
    std::map<std::string, std::string, std::less<>> params;
    for (std::size_t i = 0; i < route.segments.size(); ++i) {
        if (route.segments[i].starts_with(':')) {
            // The index is valid only because `route` came from match for this request, which
            // ensures at least as many segments as the pattern has.
            params.emplace(route.segments[i].substr(1), request.segments()[i]);
        } else if (route.segments[i].starts_with('*')) {
            params.emplace(route.segments[i].substr(1), encodedRest(request.path(), i));
        }
    }
    // Set before authentication, so the authenticator can already read the path parameters.
    request.setPathParams(std::move(params));
    if (route.options.access == Access::authenticated) {
        // With no authenticator set, authenticated routes refuse every request instead of letting
        // it through.
        if (!authenticator_) return std::unexpected(ApiError::unauthorized());
        auto userId = authenticator_(request);
        if (!userId) return std::unexpected(userId.error());
        request.setUserId(std::move(*userId));
    }
    return {};
}

boost::asio::awaitable<HandlerResult> Router::dispatch(const Route& route, Request& request) const {
    // Such a route has neither `handler` nor `asyncHandler`, so it must leave before the calls
    // below.
    if (route.streamHandler) co_return feedWholeBody(route, request);
    try {
        if (auto admitted = admit(route, request); !admitted) co_return std::unexpected(admitted.error());
        // Awaiting inside the try also catches what the handler throws after it has been
        // suspended.
        if (route.asyncHandler) co_return co_await route.asyncHandler(request);
        co_return route.handler(request);
    } catch (const std::exception& error) {
        std::cerr << "[http] handler of " << request.path() << " failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "[http] handler of " << request.path() << " failed\n";
    }
    co_return std::unexpected(ApiError::internal());
}

std::expected<std::unique_ptr<BodySink>, ApiError> Router::openStream(const Route& route,
                                                                      Request& request) const {
    return guardHandler<std::unique_ptr<BodySink>>(
        request.path(), [&]() -> std::expected<std::unique_ptr<BodySink>, ApiError> {
            // A refused request never reaches the stream handler, so no sink is created for it.
            if (auto admitted = admit(route, request); !admitted) return std::unexpected(admitted.error());
            return route.streamHandler(request);
        });
}

HandlerResult Router::feedWholeBody(const Route& route, Request& request) const {
    auto sink = openStream(route, request);
    if (!sink) return std::unexpected(sink.error());
    return guardHandler<Response>(request.path(), [&]() -> HandlerResult {
        // finish() is called only after a successful write; on failure the sink is destroyed
        // without it.
        if (auto written = (*sink)->write(request.body()); !written) return std::unexpected(written.error());
        return (*sink)->finish();
    });
}

}  // namespace parlune::service::http
