#pragma once

#include <memory>

#include "auth/access_verifier.h"
#include "auth/jwt.h"
#include "auth/session_repository.h"
#include "users/user_repository.h"

namespace parlune::service::auth {

// A bearer token is accepted when it is an authentic, unexpired access token whose session is still
// live and belongs to its user, and that user still exists. A user banned from the platform is refused
// with 403 auth.platform_banned instead of 401, so the client signs out rather than refreshing.
class SessionAccessVerifier final : public AccessVerifier {
  public:
    SessionAccessVerifier(std::shared_ptr<const AccessTokenIssuer> issuer,
                          std::shared_ptr<SessionRepository> sessions,
                          std::shared_ptr<users::UserRepository> users)
        : issuer_(std::move(issuer)), sessions_(std::move(sessions)), users_(std::move(users)) {}

    [[nodiscard]] std::expected<VerifiedAccess, http::ApiError> verify(std::string_view token) const override;

  private:
    std::shared_ptr<const AccessTokenIssuer> issuer_;
    std::shared_ptr<SessionRepository> sessions_;
    std::shared_ptr<users::UserRepository> users_;
};

}  // namespace parlune::service::auth
