/*
 * Builds the stores, limiters, password workers and token parts that the auth handlers share, from
 * one context and one set of options. The refresh token store and the access verifier work on the
 * same session repository, and the clocks come from the options, so time can be replaced from
 * outside.
 */
#include "auth/auth_domain.h"

#include <span>
#include <stdexcept>

#include "app/app_context.h"
#include "auth/sqlite_handoff_code_repository.h"
#include "auth/sqlite_session_repository.h"
#include "auth/tokens.h"
#include "http/json_util.h"
#include "users/sqlite_user_repository.h"

namespace parlune::service::auth {
namespace {

std::shared_ptr<const AccessTokenIssuer> makeIssuer(const config::Config& config, const WallClock& clock) {
    const auto& secret = config.jwtSecret;
    auto issuer = AccessTokenIssuer::create(
        std::span(reinterpret_cast<const unsigned char*>(secret.data()), secret.size()),
        config.accessTokenLifetime, clock);
    // Thrown rather than returned, since this runs in the constructor's initialiser list, which
    // has no other way to report failure.
    if (!issuer) throw std::invalid_argument("the JWT secret or the access token lifetime is not usable");
    return std::make_shared<const AccessTokenIssuer>(std::move(*issuer));
}

}  // namespace

// Declaration order in the header matters here: the verifier takes the issuer, sessions and users,
// and the rotation takes the refresh token store, so those must be declared earlier.
AuthDomain::AuthDomain(app::AppContext& context, const AuthOptions& chosen)
    : services(context.services),
      options(chosen),
      issuer(makeIssuer(context.config, chosen.wallClock)),
      passwords(std::make_shared<PasswordWorkers>(PasswordHasher(chosen.passwordCost), chosen.passwordThreads,
                                                  chosen.passwordQueue)),
      loginLimiter(chosen.loginPerAccountAndAddress, chosen.loginPerAddress, chosen.monotonicClock),
      registrationLimiter(chosen.registrationsPerAddress, chosen.monotonicClock),
      users(std::make_shared<users::SqliteUserRepository>(context.database)),
      sessions(std::make_shared<SqliteSessionRepository>(context.database)),
      refreshTokens(context.database, *sessions, chosen.wallClock),
      rotation(refreshTokens, chosen.refreshTokenLifetime, chosen.wallClock),
      handoffCodes(std::make_shared<SqliteHandoffCodeRepository>(context.database)),
      verifier(std::make_shared<SessionAccessVerifier>(issuer, sessions, users)) {}

std::string AuthDomain::now() const {
    return http::formatIsoTime(options.wallClock());
}

const std::string& AuthDomain::decoyPasswordHash(const PasswordHasher& hasher) const {
    // Workers arriving together wait for the first one's hash. The string is not written after
    // that, so the returned reference can be read without a lock.
    std::call_once(decoyOnce_, [&] { decoyHash_ = hasher.hash(generateOpaqueToken()).value_or(""); });
    return decoyHash_;
}

}  // namespace parlune::service::auth
