#pragma once

// The failures of the auth endpoints, each with the status and code the client expects. Sign-in
// failures are 400, not 401: the client treats any 401 outside the refresh call as an expired session
// and signs out, which would hide the message from the sign-in form.

#include <string_view>

#include "auth/password_workers.h"
#include "http/api_error.h"

namespace parlune::service::auth {

http::ApiError usernameInvalid();
http::ApiError emailInvalid();
http::ApiError credentialRequired();
http::ApiError usernameTaken();
http::ApiError emailTaken();
http::ApiError invalidCredentials();
http::ApiError handoffCodeRequired();
http::ApiError handoffCodeInvalid();
// 401, the only auth answer the client's refresh path expects.
http::ApiError refreshTokenInvalid();
http::ApiError refreshBotUnsupported();
http::ApiError sessionUserUnavailable();
// 403 whose message says "platform-wide": the client signs out when it reads that.
http::ApiError platformBanned();
// 401 auth.authentication_required with a reason.
http::ApiError authenticationRequired(std::string_view reason);
// When the password workers take no more work: 429 common.rate_limited while they are busy (the client
// shows it and the user retries shortly), 503 while the service stops.
http::ApiError passwordWorkRefused(PasswordWorkRefusal refusal);
// The answer for a validation failure code of usernames.h / passwords.h.
http::ApiError fromValidationCode(std::string_view code);

}  // namespace parlune::service::auth
