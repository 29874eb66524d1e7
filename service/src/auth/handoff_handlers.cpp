/*
 * Moves a sign-in from one client to another through a one-time code. A signed-in client gets a
 * random code whose hash is stored with its user; the other client presents the code, which is
 * consumed and leads to a new session for that user.
 */
#include "auth/auth_errors.h"
#include "auth/auth_handlers.h"
#include "auth/tokens.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "http/text.h"

namespace parlune::service::auth {

http::HandlerResult createHandoffCode(AuthDomain& domain, http::Request& request) {
    const auto userId = http::idFromString(*request.userId());
    if (!userId) return std::unexpected(authenticationRequired("Authentication is required."));
    // Read once, so creation and expiry lie exactly one lifetime apart: with the default, 12:00:00
    // gives 12:02:00.
    const auto now = domain.options.wallClock();
    const std::string code = generateOpaqueToken();
    const std::string expiresAt = http::formatIsoTime(now + domain.options.handoffLifetime);
    // Only the hash is stored, so the plain code exists nowhere but in this answer and cannot be
    // shown again.
    if (auto ok = domain.handoffCodes->create(hashToken(code), *userId, http::formatIsoTime(now), expiresAt);
        !ok)
        return std::unexpected(db::apiFailure("auth", ok.error()));
    return http::Response::json({{"code", code}, {"expiresAt", expiresAt}});
}

http::HandlerResult exchangeHandoffCode(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto code = http::optionalString(*body, "code");
    if (!code) return std::unexpected(code.error());
    const std::string presented(http::trimWhitespace(code->value_or("")));
    if (presented.empty()) return std::unexpected(handoffCodeRequired());

    // Consuming comes before the user checks, so the code is spent even when the user turns out to
    // be missing or banned.
    auto userId = domain.handoffCodes->consume(hashToken(presented), domain.now());
    if (!userId) return std::unexpected(db::apiFailure("auth", userId.error()));
    if (!*userId) return std::unexpected(handoffCodeInvalid());
    auto user = domain.users->findById(**userId);
    if (!user) return std::unexpected(db::apiFailure("auth", user.error()));
    if (!*user) return std::unexpected(handoffCodeInvalid());
    // Checked at the exchange because a ban may have come after the code was created.
    if ((*user)->isPlatformBanned()) return std::unexpected(platformBanned());
    return startSession(domain, **user, request);
}

}  // namespace parlune::service::auth
