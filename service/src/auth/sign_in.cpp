/*
 * Opens a session for a user the caller has already identified and builds the reply that carries
 * both tokens. The session row comes first because its database-assigned id names the refresh
 * token family and is written into the access token.
 */
#include "auth/auth_handlers.h"
#include "auth/device_label.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "users/user_json.h"

namespace parlune::service::auth {
namespace {

// Agents are free text from the client; a bound keeps the sessions table small.
constexpr std::size_t kMaxStoredUserAgent = 512;

std::optional<std::string> storedUserAgent(std::string_view userAgent) {
    if (userAgent.empty()) return std::nullopt;
    if (userAgent.size() > kMaxStoredUserAgent) {
        userAgent = userAgent.substr(0, kMaxStoredUserAgent);
        // Do not keep half of a multi-byte character.
        while (!userAgent.empty() && (static_cast<unsigned char>(userAgent.back()) & 0xC0U) == 0x80U)
            userAgent.remove_suffix(1);
        // The loop above stops at the first byte that is not a continuation byte; a lead byte left
        // there has lost its tail and goes too. If the cut leaves E2 82 of the three bytes E2 82
        // AC, the loop drops 82 and this drops E2. A multi-byte character ending exactly at the
        // bound is dropped the same way.
        if (!userAgent.empty() && static_cast<unsigned char>(userAgent.back()) >= 0xC0U)
            userAgent.remove_suffix(1);
    }
    return std::string(userAgent);
}

}  // namespace

std::optional<std::string> clientAddress(const http::Request& request) {
    // An unknown address is stored as null, not as empty text.
    if (request.remoteAddress().empty()) return std::nullopt;
    return request.remoteAddress();
}

http::Response authResponse(AuthDomain& domain, const users::UserRecord& user, const std::string& sessionId,
                            const std::string& refreshToken) {
    const auto access = domain.issuer->issue(http::idToString(user.id), sessionId);
    return http::Response::json({{"user", users::userJson(user, domain.services)},
                                 {"accessToken", access.token},
                                 {"refreshToken", refreshToken}});
}

http::HandlerResult startSession(AuthDomain& domain, const users::UserRecord& user,
                                 const http::Request& request) {
    const auto userAgent = storedUserAgent(request.header("User-Agent"));
    // The label is derived from the bounded agent text, the same value that is stored, and stays
    // null when the header was empty.
    auto session = domain.sessions->create(
        NewSession{user.id, userAgent ? deviceLabelFromUserAgent(*userAgent) : std::nullopt, userAgent,
                   clientAddress(request)},
        domain.now());
    if (!session) return std::unexpected(db::apiFailure("auth", session.error()));

    const std::string sessionId = http::idToString(session->id);
    auto refreshToken = domain.rotation.startFamily(http::idToString(user.id), sessionId);
    if (!refreshToken)
        return std::unexpected(db::apiFailure("auth", {0, "the first refresh token was not stored"}));
    return authResponse(domain, user, sessionId, refreshToken->token);
}

}  // namespace parlune::service::auth
