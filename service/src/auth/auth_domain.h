#pragma once

// The auth domain's own state, shared by its handlers: nothing here is global.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "auth/auth_options.h"
#include "auth/handoff_code_repository.h"
#include "auth/jwt.h"
#include "auth/password_workers.h"
#include "auth/session_access_verifier.h"
#include "auth/session_repository.h"
#include "auth/sqlite_refresh_token_store.h"
#include "users/user_repository.h"

namespace parlune::service::app {
struct AppContext;
class ServiceRegistry;
}  // namespace parlune::service::app

namespace parlune::service::auth {

class AuthDomain {
  public:
    // Throws std::invalid_argument when the configured JWT secret cannot sign tokens (the configuration
    // checks it first, so this is a programming error).
    AuthDomain(app::AppContext& context, const AuthOptions& options);
    AuthDomain(const AuthDomain&) = delete;
    AuthDomain& operator=(const AuthDomain&) = delete;

    [[nodiscard]] std::string now() const;
    // A hash of a password nobody knows, checked for unknown sign-in names so that the answer takes as
    // long as for a wrong password and does not reveal which names exist. Made on first use, by one of
    // the password workers (whose hasher it takes).
    [[nodiscard]] const std::string& decoyPasswordHash(const PasswordHasher& hasher) const;

    const app::ServiceRegistry& services;
    const AuthOptions options;
    const std::shared_ptr<const AccessTokenIssuer> issuer;
    const std::shared_ptr<PasswordWorkers> passwords;
    LoginRateLimiter loginLimiter;
    SlidingWindowLimiter registrationLimiter;
    const std::shared_ptr<users::UserRepository> users;
    const std::shared_ptr<SessionRepository> sessions;
    SqliteRefreshTokenStore refreshTokens;
    RefreshTokenRotation rotation;
    const std::shared_ptr<HandoffCodeRepository> handoffCodes;
    const std::shared_ptr<SessionAccessVerifier> verifier;

  private:
    mutable std::once_flag decoyOnce_;
    mutable std::string decoyHash_;
};

}  // namespace parlune::service::auth
