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

// What a password worker finds: whether the password is right and, when the stored hash was made with
// other work factors, its replacement (a stronger setting applies at the next sign-in, when the password
// is at hand).
struct PasswordCheck {
    bool accepted = false;
    std::optional<std::string> upgradedHash;
};

PasswordCheck checkPassword(const AuthDomain& domain, const PasswordHasher& hasher,
                            const std::optional<std::string>& storedHash, std::string_view password) {
    if (!storedHash) {
        (void)hasher.verify(domain.decoyPasswordHash(hasher), password);  // the same work as a wrong password
        return {};
    }
    PasswordCheck check{hasher.verify(*storedHash, password), std::nullopt};
    if (check.accepted && hasher.needsRehash(*storedHash)) {
        if (auto hash = hasher.hash(password)) check.upgradedHash = std::move(*hash);
    }
    return check;
}

void storeUpgradedHash(AuthDomain& domain, const users::UserRecord& user,
                       const std::optional<std::string>& hash) {
    if (!hash) return;
    if (auto ok = domain.users->setPasswordHash(user.id, *hash); !ok)
        std::cerr << "[auth] could not store an upgraded password hash: " << ok.error().message << '\n';
}

}  // namespace

boost::asio::awaitable<http::HandlerResult> login(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) co_return std::unexpected(body.error());
    auto identifierField = http::optionalString(*body, "identifier");
    if (!identifierField) co_return std::unexpected(identifierField.error());
    auto password = http::optionalString(*body, "password");
    if (!password) co_return std::unexpected(password.error());
    const std::string identifier = normalizedIdentifier(http::trimWhitespace(identifierField->value_or("")));
    if (identifier.empty() || password->value_or("").empty() || (*password)->size() > kMaximumPasswordBytes)
        co_return std::unexpected(credentialRequired());
    // No account has a longer name or address; refusing here keeps such names out of the limiter's keys.
    if (identifier.size() > kMaximumEmailLength) co_return std::unexpected(invalidCredentials());

    const std::string& address = request.remoteAddress();
    if (auto allowed = domain.loginLimiter.check(identifier, address); !allowed)
        co_return std::unexpected(http::ApiError::rateLimited(allowed.error().count()));

    auto found = identifierIsEmail(identifier) ? domain.users->findByEmail(identifier)
                                               : domain.users->findByUsername(identifier);
    if (!found) co_return std::unexpected(db::apiFailure("auth", found.error()));
    std::optional<std::string> storedHash;
    if (*found) storedHash = (*found)->passwordHash;
    // By reference: this frame outlives the wait (see the registration handler).
    const std::string& typed = **password;
    auto checked =
        co_await domain.passwords->run([&domain, &storedHash, &typed](const PasswordHasher& hasher) {
            return checkPassword(domain, hasher, storedHash, typed);
        });
    if (!checked) co_return std::unexpected(passwordWorkRefused(checked.error()));
    if (!checked->accepted) {
        domain.loginLimiter.recordFailure(identifier, address);
        co_return std::unexpected(invalidCredentials());
    }
    domain.loginLimiter.recordSuccess(identifier, address);

    const users::UserRecord& user = **found;
    // Told only to someone who knows the password.
    if (user.isPlatformBanned()) co_return std::unexpected(platformBanned());
    storeUpgradedHash(domain, user, checked->upgradedHash);
    co_return startSession(domain, user, request);
}

}  // namespace parlune::service::auth
