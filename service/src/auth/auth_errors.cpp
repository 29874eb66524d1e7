/*
 * Builds the error answers of the auth endpoints from an HTTP status, a fixed code and an English
 * message. Nearly everything goes through one helper; only the busy case of the password workers
 * uses the shared rate-limit answer instead. The functions keep no state, so handlers call them
 * wherever a request fails and wrap the result in std::unexpected.
 */
#include "auth/auth_errors.h"

#include "auth/error_codes.h"

namespace parlune::service::auth {
namespace {

using boost::beast::http::status;

// Copies the code into a string, so the answer owns its texts. The fourth member stays empty, so
// no answer built here carries extra data.
http::ApiError make(status httpStatus, std::string_view code, std::string message) {
    return {httpStatus, std::string(code), std::move(message), {}};
}

}  // namespace

http::ApiError usernameInvalid() {
    return make(
        status::bad_request, error_code::kUsernameInvalid,
        "A user name is 3 to 32 lower-case letters and digits, with single '.', '_' or '-' between them.");
}

http::ApiError emailInvalid() {
    return make(status::bad_request, error_code::kEmailInvalid, "The e-mail address is not valid.");
}

http::ApiError credentialRequired() {
    return make(status::bad_request, error_code::kCredentialRequired,
                "A user name or e-mail address and a password of at least 8 characters are required.");
}

http::ApiError usernameTaken() {
    return make(status::conflict, error_code::kUsernameTaken, "This user name is already taken.");
}

http::ApiError emailTaken() {
    return make(status::conflict, error_code::kEmailTaken,
                "An account with this e-mail address already exists.");
}

// Login gives this one answer for an unknown account, a wrong password and an over-long
// identifier, so the text must not hint at which of them it was.
http::ApiError invalidCredentials() {
    return make(status::bad_request, error_code::kInvalidCredentials,
                "The username or password is incorrect.");
}

http::ApiError handoffCodeRequired() {
    return make(status::bad_request, error_code::kHandoffCodeRequired, "A sign-in code is required.");
}

// Also the answer when the code was accepted but its user can no longer be found.
http::ApiError handoffCodeInvalid() {
    return make(status::bad_request, error_code::kHandoffCodeInvalid,
                "The sign-in code is unknown, already used or expired.");
}

http::ApiError refreshTokenInvalid() {
    return make(status::unauthorized, error_code::kRefreshTokenInvalid,
                "The session has ended. Please sign in again.");
}

http::ApiError refreshBotUnsupported() {
    return make(status::bad_request, error_code::kRefreshBotUnsupported,
                "Bot accounts cannot refresh sessions.");
}

http::ApiError sessionUserUnavailable() {
    return make(status::unauthorized, error_code::kSessionUserUnavailable,
                "The account of this session no longer exists.");
}

http::ApiError platformBanned() {
    return make(status::forbidden, error_code::kPlatformBanned, "This account is restricted platform-wide.");
}

http::ApiError authenticationRequired(std::string_view reason) {
    return make(status::unauthorized, error_code::kAuthenticationRequired, std::string(reason));
}

http::ApiError passwordWorkRefused(PasswordWorkRefusal refusal) {
    // A worker is free again within a few hashes' time.
    constexpr long long kRetryAfterSeconds = 1;
    // Busy becomes 429 with a wait of one second; any other refusal falls through to the 503
    // below.
    if (refusal == PasswordWorkRefusal::busy) return http::ApiError::rateLimited(kRetryAfterSeconds);
    return make(status::service_unavailable, error_code::kShuttingDown, "The service is stopping.");
}

// Codes are compared by their text. Anything but the two named here is answered as missing
// credentials, so a new validation code needs its own branch.
http::ApiError fromValidationCode(std::string_view code) {
    if (code == error_code::kUsernameInvalid) return usernameInvalid();
    if (code == error_code::kEmailInvalid) return emailInvalid();
    return credentialRequired();
}

}  // namespace parlune::service::auth
