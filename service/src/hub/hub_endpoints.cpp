/*
 * Lets signed-in users open hub connections. The negotiate handler verifies the token and has the
 * hub prepare a connection; the upgrade handler verifies the token again, takes one of the user's
 * places, claims the prepared connection, accepts the WebSocket and runs a HubConnection to its
 * end. Both work on the same ChatHub, whose quota and negotiations tie the two requests together.
 * The handlers share ownership of the hub but refer to the service registry and the shutdown
 * signal, which must outlive them.
 */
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

// The verifier is looked up per request: the auth domain may register after the hub.
std::shared_ptr<auth::AccessVerifier> findVerifier(const app::ServiceRegistry& services) {
    auto verifier = services.find<auth::AccessVerifier>();
    if (!verifier) std::cerr << "[hub] no access verifier is registered; every hub request is refused\n";
    return verifier;
}

// What a verified token yields. The access part moves on into the HubConnection and includes the
// token itself, which accessCheck verifies again later.
struct SignedIn {
    std::string userId;
    CallerAccess access;
};

// Browsers cannot set headers on a WebSocket request, so the client also sends the token in the query.
std::expected<SignedIn, http::ApiError> authenticate(const http::Request& request,
                                                     const app::ServiceRegistry& services) {
    std::string token(request.bearerToken());
    // The header wins: the query value is read only when there is no bearer token, even if the two
    // differ.
    if (token.empty()) token = request.query("access_token").value_or("");
    if (token.empty()) return std::unexpected(http::ApiError::unauthorized());
    const auto verifier = findVerifier(services);
    // A missing verifier is answered as an internal error, not as unauthorised, since it says
    // nothing about the token.
    if (!verifier) return std::unexpected(http::ApiError::internal());
    auto verified = verifier->verify(token);
    if (!verified) return std::unexpected(verified.error());
    return SignedIn{std::move(verified->userId),
                    CallerAccess{std::move(verified->sessionId), std::move(token), verified->expiresAt}};
}

http::ApiError shuttingDown() {
    return {
        status::service_unavailable, std::string(error_code::kShuttingDown), "The service is stopping.", {}};
}

http::ApiError tooManyConnections(std::string message) {
    return {status::too_many_requests, std::string(error_code::kTooManyConnections), std::move(message), {}};
}

// The number comes from the quota in use, so the text follows the configured limit.
http::ApiError socketsFull(ChatHub& hub) {
    return tooManyConnections("This account already has " + std::to_string(hub.quota().perUser()) +
                              " hub connections open; close one to open another.");
}

// One trailing slash is accepted: "/hubs/chat/" passes, "/hubs/chat//" and "/hubs/chat/negotiate"
// do not.
bool isHubPath(std::string_view path) {
    return path == kHubPath || path == std::string(kHubPath) + "/";
}

std::string remoteAddressOf(const beast::tcp_stream& stream) {
    beast::error_code ec;
    // The overload with an error code does not throw when the peer has already gone; the address
    // is then empty.
    const auto endpoint = stream.socket().remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

// An upgrade allowed to proceed: who connects, with which sign-in, holding one of the user's places.
struct Admission {
    CallerContext caller;
    CallerAccess access;
    ConnectionQuota::Slot slot;
};

std::expected<Admission, http::ApiError> admit(const http::Request& request, ChatHub& hub,
                                               const app::ServiceRegistry& services,
                                               app::ShutdownSignal& shutdown) {
    if (!isHubPath(request.path())) return std::unexpected(http::ApiError::notFound());
    if (shutdown.triggered()) return std::unexpected(shuttingDown());
    auto signedIn = authenticate(request, services);
    if (!signedIn) return std::unexpected(signedIn.error());
    // The place is taken before the id is claimed. A user at the limit is refused with the
    // negotiated id still unused, and if the claim fails, the slot is given up when this function
    // returns.
    auto slot = hub.quota().tryAcquire(signedIn->userId);
    if (!slot) return std::unexpected(socketsFull(hub));
    const std::optional<std::string> id = request.query("id");
    // `id` is a named local because the view passed to claim points into it. A missing id is
    // passed as nullopt, not as an empty string.
    auto claimed = hub.negotiations().claim(id ? std::optional<std::string_view>(*id) : std::nullopt,
                                            signedIn->userId, std::chrono::steady_clock::now());
    if (!claimed) {
        if (claimed.error() == ConnectRefusal::DifferentUser) {
            return std::unexpected(
                http::ApiError::forbidden("This connection was negotiated by another user."));
        }
        return std::unexpected(http::ApiError::notFound("No connection with this id is waiting."));
    }
    return Admission{CallerContext{std::move(claimed->connectionId), std::move(claimed->userId)},
                     std::move(signedIn->access), std::move(*slot)};
}

}  // namespace

AccessCheck accessCheck(const app::ServiceRegistry& services) {
    return [&services](const CallerAccess& access) -> std::optional<std::string> {
        const auto verifier = findVerifier(services);
        // Without a verifier nothing can be told about the sign-in, so the connection is kept,
        // whereas authenticate refuses new ones in the same situation.
        if (!verifier) return std::nullopt;
        auto verified = verifier->verify(access.token);
        if (verified) return std::nullopt;
        // Refused as unauthorised or forbidden: signed out, banned or gone. Anything else is the service
        // failing to tell, which is no reason to drop a client.
        const auto refusal = verified.error().status;
        // The verifier's message becomes the reason the sign-in ended; an empty result means the
        // connection may go on.
        if (refusal == status::unauthorized || refusal == status::forbidden) return verified.error().message;
        std::cerr << "[hub] could not check a connection's sign-in: " << verified.error().message << '\n';
        return std::nullopt;
    };
}

http::Handler negotiateHandler(std::shared_ptr<ChatHub> hub, const app::ServiceRegistry& services) {
    return [hub = std::move(hub), &services](http::Request& request) -> http::HandlerResult {
        auto signedIn = authenticate(request, services);
        if (!signedIn) return std::unexpected(signedIn.error());
        const std::string& userId = signedIn->userId;
        const std::optional<std::string> rawVersion = request.query("negotiateVersion");
        auto version =
            parseNegotiateVersion(rawVersion ? std::optional<std::string_view>(*rawVersion) : std::nullopt);
        if (!version) return std::unexpected(http::ApiError::validation("negotiateVersion", version.error()));
        // Refused here rather than at the upgrade, where a browser learns nothing of why.
        if (hub->quota().isFull(userId)) return std::unexpected(socketsFull(*hub));
        auto negotiated = hub->negotiations().negotiate(userId, *version, std::chrono::steady_clock::now());
        if (!negotiated) {
            // Two limits meet here: the user's own share gives 429, while any other refusal is
            // reported as 503, a busy service.
            if (negotiated.error() == NegotiateRefusal::UserShareFull) {
                return std::unexpected(tooManyConnections(
                    "This account is already opening too many hub connections; try again shortly."));
            }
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
    // The captures live in the handler object, not in the coroutine's frame, so the handler must
    // outlive every coroutine it has started. The stream and the request are taken by value and so
    // last across each co_await.
    return [hub = std::move(hub), &services, &shutdown](beast::tcp_stream stream,
                                                        http::HttpRequest upgrade) -> asio::awaitable<void> {
        auto admission = admit(http::Request(upgrade, remoteAddressOf(stream)), *hub, services, shutdown);
        if (!admission) {
            // Refusals go out as ordinary HTTP responses, which is possible only while `stream`
            // has not yet been moved into the WebSocket.
            co_await http::writeResponse(stream, upgrade, http::Response::error(admission.error()), false);
            beast::error_code ignored;
            // Ends only the sending side, after the response has been written. An error here
            // changes nothing, as the connection is being given up anyway.
            stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            co_return;
        }

        HubConnection::Stream socket(std::move(stream));
        // The hub's own keep-alive decides when a quiet peer is gone; Beast only bounds the handshakes.
        websocket::stream_base::timeout timeouts =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = websocket::stream_base::none();
        socket.set_option(timeouts);
        // Each message is written as a single WebSocket frame instead of being split to fit the
        // write buffer.
        socket.auto_fragment(false);
        // as_tuple delivers the error as a value instead of an exception. When the handshake
        // fails, the return below destroys the admission and so frees the user's place.
        auto [accepted] = co_await socket.async_accept(upgrade, asio::as_tuple(asio::use_awaitable));
        if (accepted) co_return;

        // The admission, and with it the user's place, is held until the connection has ended.
        auto connection =
            std::make_shared<HubConnection>(std::move(socket), std::move(admission->caller),
                                            std::move(admission->access), hub->connectionEnvironment());
        // Only the caller and the access were moved out of the admission; the slot stays in this
        // frame, so run() must be awaited here and not started separately, or the place would be
        // freed while the socket is open.
        co_await connection->run();
    };
}

}  // namespace parlune::service::hub
