/*
 * Accepts a bearer token in three stages: the token's own proof, then its session row, then its
 * user row. Each stage needs the ids or the confirmation of the one before, and a token that fails
 * the first is refused without a repository lookup. Repository failures go out through
 * db::apiFailure, so an outage is not reported as a bad token.
 */
#include "auth/session_access_verifier.h"

#include "auth/auth_errors.h"
#include "db/api_failure.h"
#include "http/json_util.h"

namespace parlune::service::auth {

std::expected<VerifiedAccess, http::ApiError> SessionAccessVerifier::verify(std::string_view token) const {
    if (token.empty()) return std::unexpected(authenticationRequired("Authentication is required."));
    const auto claims = issuer_->verify(token);
    if (!claims) {
        return std::unexpected(authenticationRequired(
            isExpired(claims.error()) ? "The access token has expired." : "The access token is invalid."));
    }
    const auto userId = http::idFromString(claims->subject);
    const auto sessionId = http::idFromString(claims->sessionId);
    if (!userId || !sessionId) return std::unexpected(authenticationRequired("The access token is invalid."));

    const auto session = sessions_->find(*sessionId);
    if (!session) return std::unexpected(db::apiFailure("auth", session.error()));
    // The owner check ties the token's two ids together: subject 7 with a session of user 8 is
    // refused like a revoked one.
    if (!*session || (*session)->userId != *userId || (*session)->isRevoked())
        return std::unexpected(authenticationRequired("The session has been signed out."));

    const auto user = users_->findById(*userId);
    if (!user) return std::unexpected(db::apiFailure("auth", user.error()));
    if (!*user) return std::unexpected(authenticationRequired("The account no longer exists."));
    if ((*user)->isPlatformBanned()) return std::unexpected(platformBanned());
    return VerifiedAccess{claims->subject, claims->sessionId,
                          std::chrono::system_clock::time_point(std::chrono::seconds(claims->expiresAt))};
}

}  // namespace parlune::service::auth
