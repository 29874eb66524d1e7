#include "media/media_endpoints.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <expected>
#include <utility>

#include "http/request.h"
#include "http/response_writer.h"
#include "media/media_service.h"
#include "media/signal_connection.h"
#include "voice/livekit_token.h"

namespace parlune::service::media {

namespace asio = boost::asio;
namespace beast = boost::beast;
using beast::http::status;
using beast::http::verb;

namespace {

http::Response text(status code, std::string body) {
    return http::Response::bytes(std::move(body), "text/plain; charset=utf-8", code);
}

// What livekit-client shows when its connection is refused, so it says what is wrong with the token.
std::string refusalText(voice::LiveKitTokenError error) {
    switch (error) {
        case voice::LiveKitTokenError::Malformed:
            return "invalid token: it is malformed or grants no room to join";
        case voice::LiveKitTokenError::BadSignature:
            return "invalid token: the signature does not match";
        case voice::LiveKitTokenError::WrongIssuer:
            return "invalid token: issued for another API key";
        case voice::LiveKitTokenError::Expired:
            return "invalid token: expired";
        case voice::LiveKitTokenError::NotYetValid:
            return "invalid token: not valid yet";
    }
    return "invalid token";
}

std::expected<voice::LiveKitGrant, http::Response> verify(const http::Request& request,
                                                          const config::Config& config) {
    // Browsers cannot set headers on a WebSocket, so livekit-client sends the token in the query; the
    // native SDKs send it as a bearer token.
    const auto query = request.query("access_token");
    const std::string_view token =
        query && !query->empty() ? std::string_view(*query) : request.bearerToken();
    if (token.empty()) return std::unexpected(text(status::unauthorized, "no access token"));
    auto grant = voice::verifyLiveKitToken(token, {config.livekitKey, config.livekitSecret},
                                           std::chrono::system_clock::now());
    if (!grant) return std::unexpected(text(status::unauthorized, refusalText(grant.error())));
    return std::move(*grant);
}

// A valid token whose seat has ended (or was never taken) is refused like a bad one: livekit-client
// reads any 4xx of the validate route as "not allowed" and stops, on a first connect and on a resume.
std::expected<voice::LiveKitGrant, http::Response> admissible(const http::Request& request,
                                                              const config::Config& config,
                                                              const MediaService& service) {
    auto grant = verify(request, config);
    if (grant && !service.admits(*grant))
        return std::unexpected(text(status::forbidden, "not in this voice room: join it again first"));
    return grant;
}

std::string remoteAddressOf(const beast::tcp_stream& stream) {
    beast::error_code ec;
    const auto endpoint = stream.socket().remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

asio::awaitable<void> refuse(beast::tcp_stream& stream, const http::HttpRequest& upgrade,
                             http::Response answer) {
    co_await http::writeResponse(stream, upgrade, std::move(answer), false);
    beast::error_code ignored;
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
}

http::UpgradeHandler signalHandler(const config::Config& config, std::weak_ptr<MediaService> weak) {
    return [&config, weak](beast::tcp_stream stream, http::HttpRequest upgrade) -> asio::awaitable<void> {
        const http::Request request(upgrade, remoteAddressOf(stream));
        if (request.path() != kSignalPath) {
            co_await refuse(stream, upgrade, text(status::not_found, "not found"));
            co_return;
        }
        auto service = weak.lock();
        if (!service) {
            co_await refuse(stream, upgrade,
                            text(status::service_unavailable, "the media service is stopping"));
            co_return;
        }
        auto grant = admissible(request, config, *service);
        if (!grant) {
            co_await refuse(stream, upgrade, std::move(grant.error()));
            co_return;
        }
        auto connection = std::make_shared<SignalConnection>(SignalConnection::Stream(std::move(stream)),
                                                             service->options().signal);
        if (request.query("reconnect") == "1") {
            // Sessions are not resumed (the join response says so); a client that tries anyway is told to
            // join afresh, which livekit-client does at once.
            connection->close(leaveMessage(livekit::STATE_MISMATCH, livekit::LeaveRequest::RECONNECT));
            SignalConnection::Handlers none;
            co_await connection->run(upgrade, std::move(none));
            co_return;
        }
        auto participant = service->admit(std::move(*grant), connection);
        // Named, not a temporary in the co_await expression: GCC 12 destroys such temporaries twice.
        SignalConnection::Handlers handlers{[service, participant](livekit::SignalRequest signal) {
                                                service->request(participant, std::move(signal));
                                            },
                                            [service, participant] { service->ended(participant); }};
        co_await connection->run(upgrade, std::move(handlers));
    };
}

http::Handler validateHandler(const config::Config& config, std::weak_ptr<MediaService> weak) {
    return [&config, weak](http::Request& request) -> http::HandlerResult {
        auto service = weak.lock();
        if (!service) return text(status::service_unavailable, "the media service is stopping");
        auto grant = admissible(request, config, *service);
        if (!grant) return std::move(grant.error());
        return text(status::ok, "success");
    };
}

}  // namespace

void registerMediaEndpoints(app::AppContext& context, std::weak_ptr<MediaService> weak) {
    context.router.addUpgrade(kSignalPath, signalHandler(context.config, weak));
    context.router.add(verb::get, kValidatePath, validateHandler(context.config, std::move(weak)),
                       http::RouteOptions::anonymous());
    context.router.add(
        verb::get, kSinglePeerConnectionValidatePath,
        [](http::Request&) -> http::HandlerResult { return text(status::not_found, "not found"); },
        http::RouteOptions::anonymous());
}

}  // namespace parlune::service::media
