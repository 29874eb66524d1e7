#pragma once

#include "http/router.h"
#include "users/users_domain.h"

namespace parlune::service::users {

// GET /api/users/me
http::HandlerResult getMe(UsersDomain& domain, http::Request& request);
// PATCH /api/users/me
http::HandlerResult updateMe(UsersDomain& domain, http::Request& request);
// GET /api/users/me/emojis
http::HandlerResult getMyEmojis(UsersDomain& domain, http::Request& request);
// POST /api/users/me/avatar/upload-session
http::HandlerResult createAvatarUploadSession(UsersDomain& domain, http::Request& request);
// POST /api/users/me/avatar/complete
http::HandlerResult completeAvatarUpload(UsersDomain& domain, http::Request& request);
// DELETE /api/users/me/avatar
http::HandlerResult deleteAvatar(UsersDomain& domain, http::Request& request);
// GET /api/users/:userId/profile
http::HandlerResult getProfileSummary(UsersDomain& domain, http::Request& request);
// GET /api/users/:userId/note
http::HandlerResult getNote(UsersDomain& domain, http::Request& request);
// PUT /api/users/:userId/note
http::HandlerResult saveNote(UsersDomain& domain, http::Request& request);

}  // namespace parlune::service::users
