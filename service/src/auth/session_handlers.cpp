/*
 * Lets a signed-in user list the live sessions, end one of them, or end all but the current one.
 * The handlers dereference request.userId() without testing it, so the caller's identity must be
 * set before they run. Both revoking handlers write the database first and tell the hub only after
 * that succeeded, so a failed write leaves the connections open.
 */
#include <boost/json/array.hpp>

#include "app/service_registry.h"
#include "auth/auth_errors.h"
#include "auth/auth_handlers.h"
#include "auth/tokens.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "hub/hub_service.h"
#include "users/user_json.h"

namespace parlune::service::auth {
namespace {

// The session of the calling device: the one of the refresh token in "X-Refresh-Token" when it is the
// caller's, else the one the access token was issued for.
std::optional<std::int64_t> currentSessionId(AuthDomain& domain, const http::Request& request,
                                             const std::string& userId) {
    if (const auto refreshToken = request.header("X-Refresh-Token"); !refreshToken.empty()) {
        const auto record = domain.refreshTokens.findByHash(hashToken(refreshToken));
        // A failed lookup, an unknown hash and another user's token all fall through to the access
        // token instead of failing the request. The record serves only to name the session:
        // familyId is the session id as text.
        if (record && *record && (*record)->userId == userId) return http::idFromString((*record)->familyId);
    }
    if (const auto claims = domain.issuer->verify(request.bearerToken()))
        return http::idFromString(claims->sessionId);
    return std::nullopt;
}

// A signed-out device loses its hub connections at once, not only when its access token runs out.
std::shared_ptr<hub::HubService> hubOf(const AuthDomain& domain) {
    // The result may be null when no hub is registered, so callers test it before use.
    return domain.services.find<hub::HubService>();
}

boost::json::object sessionJson(const SessionRecord& session, bool isCurrent) {
    return {{"id", http::idToString(session.id)},
            {"deviceLabel", http::nullableText(session.deviceLabel)},
            {"userAgent", http::nullableText(session.userAgent)},
            {"ipAddress", http::nullableText(session.ipAddress)},
            {"createdAt", session.createdAt},
            {"lastSeenAt", session.lastSeenAt},
            {"isCurrent", isCurrent}};
}

}  // namespace

http::HandlerResult listSessions(AuthDomain& domain, http::Request& request) {
    const std::string& userId = *request.userId();
    const auto id = http::idFromString(userId);
    if (!id) return std::unexpected(authenticationRequired("Authentication is required."));
    auto sessions = domain.sessions->listActive(*id);
    if (!sessions) return std::unexpected(db::apiFailure("auth", sessions.error()));
    const auto current = currentSessionId(domain, request, userId);
    boost::json::array list;
    // An empty `current` equals no id, so every entry then carries isCurrent false.
    for (const auto& session : *sessions) list.emplace_back(sessionJson(session, current == session.id));
    return http::Response::json(list);
}

http::HandlerResult revokeSession(AuthDomain& domain, http::Request& request) {
    const auto userId = http::idFromString(*request.userId());
    const auto sessionId = http::idFromString(request.pathParam("sessionId"));
    if (!userId || !sessionId)
        return std::unexpected(http::ApiError::notFound("The session does not exist."));
    // Another user's session answers as an unknown one: ids of others' sessions are not confirmed.
    auto revoked = domain.sessions->revokeOwn(*userId, *sessionId, domain.now());
    // Two answers are unpacked here: the outer one is a database failure, the inner bool tells
    // whether a live session of this user was revoked. Ending the same session twice therefore
    // gives 404 the second time.
    if (!revoked) return std::unexpected(db::apiFailure("auth", revoked.error()));
    if (!*revoked) return std::unexpected(http::ApiError::notFound("The session does not exist."));
    if (const auto hub = hubOf(domain)) hub->endSession(*request.userId(), http::idToString(*sessionId));
    return http::Response::noContent();
}

http::HandlerResult revokeOtherSessions(AuthDomain& domain, http::Request& request) {
    const std::string& userId = *request.userId();
    const auto id = http::idFromString(userId);
    if (!id) return std::unexpected(authenticationRequired("Authentication is required."));
    const auto kept = currentSessionId(domain, request, userId);
    // With sessions 4, 5 and 6 and `kept` 5, this revokes 4 and 6. When no current session could
    // be determined, `kept` is empty and all three go, the caller's own included.
    auto revoked = domain.sessions->revokeAllExcept(*id, kept, domain.now());
    if (!revoked) return std::unexpected(db::apiFailure("auth", revoked.error()));
    // The hub gets the same `kept` as the database, so the connections that stay open match the
    // session that stays live.
    if (const auto hub = hubOf(domain))
        hub->endOtherSessions(userId, kept ? std::optional(http::idToString(*kept)) : std::nullopt);
    return http::Response::noContent();
}

}  // namespace parlune::service::auth
