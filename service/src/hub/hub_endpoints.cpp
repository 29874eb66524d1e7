#include "hub/hub_endpoints.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <expected>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "auth/access_verifier.h"
#include "http/response_writer.h"
#include "hub/error_codes.h"

namespace parlune::service::hub {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::beast::http::status;

namespace {

// Browsers cannot set headers on a WebSocket request, so the client also sends the token in the query.
std::expected<std::string, http::ApiError> authenticate(const http::Request& request,
                                                        const app::ServiceRegistry& services) {
    std::string token(request.bearerToken());
    if (token.empty()) token = request.query("access_token").value_or("");
    if (token.empty()) return std::unexpected(http::ApiError::unauthorized());
    // Looked up per request: the auth domain may register after the hub.
    const auto verifier = services.find<auth::AccessVerifier>();
    if (!verifier) {
        std::cerr << "[hub] no access verifier is registered; every hub request is refused\n";
        return std::unexpected(http::ApiError::internal());
    }
    auto access = verifier->verify(token);
    if (!access) return std::unexpected(access.error());
    return std::move(access->userId);
}

http::ApiError shuttingDown() {
    return {
        status::service_unavailable, std::string(error_code::kShuttingDown), "The service is stopping.", {}};
}

bool isHubPath(std::string_view path) {
    return path == kHubPath || path == std::string(kHubPath) + "/";
}

std::string remoteAddressOf(const beast::tcp_stream& stream) {
    beast::error_code ec;
    const auto endpoint = stream.socket().remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

// Decides whether the upgrade may proceed, and as which connection.
std::expected<CallerContext, http::ApiError> admit(const http::Request& request, ChatHub& hub,
                                                   const app::ServiceRegistry& services,
                                                   app::ShutdownSignal& shutdown) {
    if (!isHubPath(request.path())) return std::unexpected(http::ApiError::notFound());
    if (shutdown.triggered()) return std::unexpected(shuttingDown());
    auto userId = authenticate(request, services);
    if (!userId) return std::unexpected(userId.error());
    const std::optional<std::string> id = request.query("id");
    auto claimed = hub.negotiations().claim(id ? std::optional<std::string_view>(*id) : std::nullopt, *userId,
                                            std::chrono::steady_clock::now());
    if (!claimed) {
        if (claimed.error() == ConnectRefusal::DifferentUser) {
            return std::unexpected(
                http::ApiError::forbidden("This connection was negotiated by another user."));
        }
        return std::unexpected(http::ApiError::notFound("No connection with this id is waiting."));
    }
    return CallerContext{std::move(claimed->connectionId), std::move(claimed->userId)};
}

}  // namespace

http::Handler negotiateHandler(std::shared_ptr<ChatHub> hub, const app::ServiceRegistry& services) {
    return [hub = std::move(hub), &services](http::Request& request) -> http::HandlerResult {
        auto userId = authenticate(request, services);
        if (!userId) return std::unexpected(userId.error());
        const std::optional<std::string> rawVersion = request.query("negotiateVersion");
        auto version =
            parseNegotiateVersion(rawVersion ? std::optional<std::string_view>(*rawVersion) : std::nullopt);
        if (!version) return std::unexpected(http::ApiError::validation("negotiateVersion", version.error()));
        auto negotiated = hub->negotiations().negotiate(*userId, *version, std::chrono::steady_clock::now());
        if (!negotiated) {
            http::ApiError busy{status::service_unavailable,
                                std::string(error_code::kBusy),
                                "Too many connections are being opened; try again shortly.",
                                {}};
            return std::unexpected(std::move(busy));
        }
        return http::Response::bytes(std::move(negotiated->body), "application/json; charset=utf-8");
    };
}

http::UpgradeHandler connectHandler(std::shared_ptr<ChatHub> hub, const app::ServiceRegistry& services,
                                    app::ShutdownSignal& shutdown) {
    return [hub = std::move(hub), &services, &shutdown](beast::tcp_stream stream,
                                                        http::HttpRequest upgrade) -> asio::awaitable<void> {
        auto caller = admit(http::Request(upgrade, remoteAddressOf(stream)), *hub, services, shutdown);
        if (!caller) {
            co_await http::writeResponse(stream, upgrade, http::Response::error(caller.error()), false);
            beast::error_code ignored;
            stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            co_return;
        }

        HubConnection::Stream socket(std::move(stream));
        // The hub's own keep-alive decides when a quiet peer is gone; Beast only bounds the handshakes.
        websocket::stream_base::timeout timeouts =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = websocket::stream_base::none();
        socket.set_option(timeouts);
        socket.auto_fragment(false);
        auto [accepted] = co_await socket.async_accept(upgrade, asio::as_tuple(asio::use_awaitable));
        if (accepted) co_return;

        auto connection = std::make_shared<HubConnection>(std::move(socket), std::move(*caller),
                                                          hub->connectionEnvironment());
        co_await connection->run();
    };
}

}  // namespace parlune::service::hub
