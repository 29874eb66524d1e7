/*
 * Exchanges a refresh token from the request body for a new one and answers with a renewed
 * session. Rotation comes first and yields the user and session ids; the user is then loaded and
 * checked, the session touched, and the response built around the new token.
 */
#include "auth/auth_errors.h"
#include "auth/auth_handlers.h"
#include "db/api_failure.h"
#include "http/json_util.h"

namespace parlune::service::auth {

http::HandlerResult refresh(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto token = http::optionalString(*body, "token");
    if (!token) return std::unexpected(token.error());
    // Covers absent and empty alike, and makes the dereference of the optional below valid.
    if (token->value_or("").empty()) return std::unexpected(refreshTokenInvalid());

    // A token presented a second time revokes its whole session inside rotate().
    auto rotated = domain.rotation.rotate(**token);
    if (!rotated) {
        // Kept apart from the other failures because it says nothing about the token.
        if (rotated.error() == RefreshFailure::StoreFailed)
            return std::unexpected(db::apiFailure("auth", {0, "refresh token storage failed"}));
        return std::unexpected(refreshTokenInvalid());
    }
    const auto& record = rotated->record;
    const auto userId = http::idFromString(record.userId);
    const auto sessionId = http::idFromString(record.familyId);
    if (!userId || !sessionId) return std::unexpected(refreshTokenInvalid());

    // The user is read on each refresh, so a platform ban set after sign-in is noticed here.
    auto user = domain.users->findById(*userId);
    if (!user) return std::unexpected(db::apiFailure("auth", user.error()));
    if (!*user) return std::unexpected(sessionUserUnavailable());
    if ((*user)->isBot) return std::unexpected(refreshBotUnsupported());
    if ((*user)->isPlatformBanned()) return std::unexpected(platformBanned());

    if (auto ok = domain.sessions->touch(*sessionId, domain.now(), clientAddress(request)); !ok)
        return std::unexpected(db::apiFailure("auth", ok.error()));
    return authResponse(domain, **user, record.familyId, rotated->token);
}

}  // namespace parlune::service::auth
