// A request target as the router sees it: the path split into decoded segments, the query decoded, a
// route chosen and its parameters filled. Each ":name" parameter must be the segment it stands for, a
// "*name" tail must decode to the rest of the path, and only the hub's own paths may be upgraded.

#include <algorithm>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/http/verb.hpp>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/router.h"
#include "support/check.h"
#include "support/service_request.h"

namespace http = parlune::service::http;
using boost::beast::http::verb;

namespace {

// Both the upgrade registration in router() and the expected answer in the entry point use this
// constant, so changing it moves both together.
constexpr std::string_view kHubPath = "/hubs/chat";

// Returns 0 to 15, or -1 for a character that is no hex digit, which percentDecoded tests before
// using the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes once, left to right, and copies a malformed or cut-off escape through as it stands:
// "%4a" gives 4 * 16 + 10 = 74, "J", while "%4" at the end and "%zz" stay unchanged.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Checks the parameters the router filled against the segments of the request.
http::Handler checkingHandler(std::string_view path) {
    std::vector<std::string> pattern;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        pattern.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    // The pieces are captured by value, since the handler stays in the router long after this call
    // has returned.
    return [pattern](http::Request& request) -> http::HandlerResult {
        const auto& segments = request.segments();
        std::size_t end = segments.size();
        if (end > 0 && segments.back().empty()) --end;  // a trailing slash
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const std::string_view part = pattern[i];
            if (part.starts_with(':')) {
                // Indexing segments by pattern position relies on the router having matched this
                // same request to this route first.
                FUZZ_CHECK(!segments[i].empty() && request.pathParam(part.substr(1)) == segments[i]);
            } else if (part.starts_with('*')) {
                // The tail parameter is compared after one decoding, against segments that are
                // already decoded. For "/storage/a%20b/c/" the segments from i up to end join to
                // "a b/c", without the trailing slash.
                std::string rest;
                for (std::size_t k = i; k < end; ++k) rest += (k == i ? "" : "/") + segments[k];
                FUZZ_CHECK(!rest.empty() && percentDecoded(request.pathParam(part.substr(1))) == rest);
            }
        }
        (void)request.query("limit");
        return http::Response{};
    };
}

const http::Router& router() {
    // Built on first use and shared by every later input, so handlers must keep nothing from one
    // request to the next.
    static const http::Router instance = [] {
        http::Router routes;
        const auto add = [&](verb method, std::string_view path, http::RouteOptions options = {}) {
            routes.add(method, path, checkingHandler(path), options);
        };
        add(verb::get, "/api/health", http::RouteOptions::anonymous());
        add(verb::get, "/api/users/:userId/note");
        add(verb::post, "/api/channels/:channelId/messages");
        add(verb::get, "/api/servers/:serverId/members/:userId");
        add(verb::get, "/storage/*key");
        // Every caller is accepted as user "1", so routes that are not anonymous still reach their
        // checking handler.
        routes.setAuthenticator(
            [](const http::Request&) -> std::expected<std::string, http::ApiError> { return "1"; });
        routes.addUpgrade(
            kHubPath,
            [](boost::beast::tcp_stream, http::HttpRequest) -> boost::asio::awaitable<void> { co_return; });
        return routes;
    }();
    return instance;
}

// Routes may be coroutines, so a dispatch runs to its end on an I/O context of its own.
http::HandlerResult dispatched(const http::Router::Route& route, http::Request& request) {
    static boost::asio::io_context io;
    std::optional<http::HandlerResult> result;
    boost::asio::co_spawn(io, router().dispatch(route, request),
                          [&](const std::exception_ptr& error, http::HandlerResult answer) {
                              FUZZ_CHECK(!error);
                              result = std::move(answer);
                          });
    // run() leaves the context stopped once it is out of work. Without restart() the next input's
    // run() would return at once and result would stay empty.
    io.restart();
    io.run();
    FUZZ_CHECK(result.has_value());
    return std::move(*result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    if (!parlune::fuzz::isReceivableTarget(target)) return 0;
    for (const verb method : {verb::get, verb::post}) {
        auto request = parlune::fuzz::makeRequest(method, target);
        const std::string& path = request.path();
        // Equality is tested first, so the index is within the path when it is read.
        // "/hubs/chat/x" counts as a hub path, "/hubs/chatty" does not.
        const bool hubPath = path == kHubPath || (path.starts_with(kHubPath) && path[kHubPath.size()] == '/');
        // Checked before the path's validity, so malformed paths are held to the same rule.
        FUZZ_CHECK((router().findUpgrade(path) != nullptr) == hubPath);
        if (!request.pathIsValid()) continue;
        const auto match = router().match(method, request.segments());
        if (match.kind != http::Router::MatchKind::found) continue;
        FUZZ_CHECK(match.route->method == method);
        // The authenticator accepts everyone and the handlers return a plain response, so an error
        // here can only come from the dispatch itself.
        FUZZ_CHECK(dispatched(*match.route, request).has_value());
    }
    return 0;
}
