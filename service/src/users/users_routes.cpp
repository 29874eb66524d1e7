/*
 * Binds the user endpoints to their handlers around a single UsersDomain, which the route closures
 * and the hub hooks share.
 */
#include "users/users_routes.h"

#include <memory>

#include "users/presence_hooks.h"
#include "users/users_handlers.h"

namespace parlune::service::users {

void registerRoutes(app::AppContext& context) {
    using boost::beast::http::verb;
    using DomainHandler = http::HandlerResult (*)(UsersDomain&, http::Request&);

    auto domain = std::make_shared<UsersDomain>(context);
    // The outer lambda may capture by reference because it is used only during registration. The
    // inner one outlives this call, so it copies the handler pointer and the shared_ptr, which
    // keeps the domain alive as long as a route holds it.
    auto add = [&](verb method, std::string_view pattern, DomainHandler handler) {
        context.router.add(method, pattern,
                           [domain, handler](http::Request& request) { return handler(*domain, request); });
    };
    add(verb::get, "/api/users/me", getMe);
    add(verb::patch, "/api/users/me", updateMe);
    add(verb::get, "/api/users/me/emojis", getMyEmojis);
    add(verb::post, "/api/users/me/avatar/upload-session", createAvatarUploadSession);
    add(verb::post, "/api/users/me/avatar/complete", completeAvatarUpload);
    add(verb::delete_, "/api/users/me/avatar", deleteAvatar);
    add(verb::get, "/api/users/:userId/profile", getProfileSummary);
    add(verb::get, "/api/users/:userId/note", getNote);
    add(verb::put, "/api/users/:userId/note", saveNote);

    attachHubHooks(domain);
}

}  // namespace parlune::service::users
