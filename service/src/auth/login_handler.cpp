#include <iostream>

#include "auth/auth_errors.h"
#include "auth/auth_handlers.h"
#include "auth/usernames.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "http/text.h"

namespace parlune::service::auth {
namespace {

// User names and addresses are stored lower-cased, so every spelling of one account shares one count.
std::string normalizedIdentifier(std::string_view identifier) {
    return identifierIsEmail(identifier) ? normalizeEmail(identifier) : normalizeUsername(identifier);
}

// A stronger hash setting applies at the next sign-in, when the password is at hand.
void upgradeHashIfDated(AuthDomain& domain, const users::UserRecord& user, std::string_view password) {
    if (!domain.hasher.needsRehash(user.passwordHash)) return;
    auto hash = domain.hasher.hash(password);
    if (!hash) return;
    if (auto ok = domain.users->setPasswordHash(user.id, *hash); !ok)
        std::cerr << "[auth] could not store an upgraded password hash: " << ok.error().message << '\n';
}

}  // namespace

http::HandlerResult login(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto identifierField = http::optionalString(*body, "identifier");
    if (!identifierField) return std::unexpected(identifierField.error());
    auto password = http::optionalString(*body, "password");
    if (!password) return std::unexpected(password.error());
    const std::string identifier = normalizedIdentifier(http::trimWhitespace(identifierField->value_or("")));
    if (identifier.empty() || password->value_or("").empty() || (*password)->size() > kMaximumPasswordBytes)
        return std::unexpected(credentialRequired());

    const std::string& address = request.remoteAddress();
    if (auto allowed = domain.loginLimiter.check(identifier, address); !allowed)
        return std::unexpected(http::ApiError::rateLimited(allowed.error().count()));

    auto found = identifierIsEmail(identifier) ? domain.users->findByEmail(identifier)
                                               : domain.users->findByUsername(identifier);
    if (!found) return std::unexpected(db::apiFailure("auth", found.error()));
    bool accepted = false;
    if (*found) {
        accepted = domain.hasher.verify((*found)->passwordHash, **password);
    } else {
        (void)domain.hasher.verify(domain.decoyPasswordHash(),
                                   **password);  // the same work as a wrong password
    }
    if (!accepted) {
        domain.loginLimiter.recordFailure(identifier, address);
        return std::unexpected(invalidCredentials());
    }
    domain.loginLimiter.recordSuccess(identifier);

    const users::UserRecord& user = **found;
    // Told only to someone who knows the password.
    if (user.isPlatformBanned()) return std::unexpected(platformBanned());
    upgradeHashIfDated(domain, user, **password);
    return startSession(domain, user, request);
}

}  // namespace parlune::service::auth
