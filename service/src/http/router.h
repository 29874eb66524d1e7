#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/verb.hpp>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.h"
#include "http/body_sink.h"
#include "http/request.h"
#include "http/response.h"

namespace parlune::service::http {

using HandlerResult = std::expected<Response, ApiError>;
// Handlers are plain functions run on an I/O thread; they may block briefly (a database lease).
using Handler = std::function<HandlerResult(Request&)>;
// For handlers that wait on other threads (password hashing): the I/O thread serves other connections
// while they wait.
using AsyncHandler = std::function<boost::asio::awaitable<HandlerResult>(Request&)>;
// Runs once a request's header is read, before any of its body: the sink that takes the body, or the answer
// that refuses it unread. The request carries no body.
using StreamHandler = std::function<std::expected<std::unique_ptr<BodySink>, ApiError>(Request&)>;
// Turns a request's credentials into the signed-in user's id, or the error to answer.
using Authenticator = std::function<std::expected<std::string, ApiError>(const Request&)>;
// Takes over a connection whose request asked for a WebSocket upgrade; the request is not yet answered.
using UpgradeHandler = std::function<boost::asio::awaitable<void>(boost::beast::tcp_stream, HttpRequest)>;

enum class Access {
    authenticated,  // the default: the authenticator must accept the request
    anonymous,
};

struct RouteOptions {
    Access access = Access::authenticated;
    std::optional<std::size_t> maxBodyBytes;  // overrides the server-wide limit (uploads)

    static RouteOptions anonymous() { return {Access::anonymous, std::nullopt}; }
};

// The route table. Filled while the app assembles, read-only once the server runs.
class Router {
  public:
    // Patterns are full paths whose ":name" segments match any one non-empty segment:
    // "/api/users/:userId/note". A last segment "*name" matches the rest of the path, one or more
    // non-empty segments: "/storage/*key". Its parameter is that rest as sent, still percent-encoded,
    // because decoding would make "%2F" indistinguishable from a separator.
    void add(boost::beast::http::verb method, std::string_view pattern, Handler handler,
             RouteOptions options = {});
    void addAsync(boost::beast::http::verb method, std::string_view pattern, AsyncHandler handler,
                  RouteOptions options = {});
    // A route that takes its body as it arrives (see BodySink) instead of whole.
    void addStreaming(boost::beast::http::verb method, std::string_view pattern, StreamHandler handler,
                      RouteOptions options = {});
    void addUpgrade(std::string_view pathPrefix, UpgradeHandler handler);
    void setAuthenticator(Authenticator authenticator) { authenticator_ = std::move(authenticator); }

    struct Route {
        boost::beast::http::verb method;
        std::vector<std::string> segments;
        Handler handler;
        RouteOptions options;
        AsyncHandler asyncHandler;    // set instead of `handler` by addAsync
        StreamHandler streamHandler;  // set instead of `handler` by addStreaming
    };
    enum class MatchKind { found, wrongMethod, none };
    struct Match {
        MatchKind kind = MatchKind::none;
        const Route* route = nullptr;
    };
    [[nodiscard]] Match match(boost::beast::http::verb method,
                              const std::vector<std::string>& segments) const;
    [[nodiscard]] const UpgradeHandler* findUpgrade(std::string_view path) const;

    // Authenticates when the route asks for it, fills the path parameters and runs the handler. Exceptions
    // from the handler become a 500 whose body says nothing of the cause; the cause is logged.
    // A streaming route gets the body, already read whole, in one piece.
    [[nodiscard]] boost::asio::awaitable<HandlerResult> dispatch(const Route& route, Request& request) const;
    // As dispatch, for a streaming route whose body is still to come: its sink, or the refusal.
    [[nodiscard]] std::expected<std::unique_ptr<BodySink>, ApiError> openStream(const Route& route,
                                                                                Request& request) const;

  private:
    // Fills the path parameters and authenticates when the route asks for it.
    [[nodiscard]] std::expected<void, ApiError> admit(const Route& route, Request& request) const;
    [[nodiscard]] HandlerResult feedWholeBody(const Route& route, Request& request) const;

    std::vector<Route> routes_;
    std::vector<std::pair<std::string, UpgradeHandler>> upgrades_;
    Authenticator authenticator_;
};

}  // namespace parlune::service::http
