#pragma once

// The handlers of the auth endpoints, one file each (or per resource), all working on the domain state.

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>

#include "auth/auth_domain.h"
#include "http/router.h"
#include "users/user_record.h"

namespace parlune::service::auth {

// POST /api/auth/register (awaits the password workers)
boost::asio::awaitable<http::HandlerResult> registerAccount(AuthDomain& domain, http::Request& request);
// POST /api/auth/login (awaits the password workers)
boost::asio::awaitable<http::HandlerResult> login(AuthDomain& domain, http::Request& request);
// POST /api/auth/handoff (signed in): a one-time code for the signed-in user.
http::HandlerResult createHandoffCode(AuthDomain& domain, http::Request& request);
// POST /api/auth/handoff/exchange
http::HandlerResult exchangeHandoffCode(AuthDomain& domain, http::Request& request);
// POST /api/auth/refresh
http::HandlerResult refresh(AuthDomain& domain, http::Request& request);
// GET /api/auth/sessions
http::HandlerResult listSessions(AuthDomain& domain, http::Request& request);
// DELETE /api/auth/sessions/:sessionId
http::HandlerResult revokeSession(AuthDomain& domain, http::Request& request);
// POST /api/auth/sessions/revoke-others
http::HandlerResult revokeOtherSessions(AuthDomain& domain, http::Request& request);

// Opens a new session for `user` on the requesting device and answers the AuthResponse
// {user, accessToken, refreshToken}.
http::HandlerResult startSession(AuthDomain& domain, const users::UserRecord& user,
                                 const http::Request& request);
// The AuthResponse for a session that already has its new refresh token.
http::Response authResponse(AuthDomain& domain, const users::UserRecord& user, const std::string& sessionId,
                            const std::string& refreshToken);
// The address the request came from, as stored with sessions.
std::optional<std::string> clientAddress(const http::Request& request);

}  // namespace parlune::service::auth
