/*
 * Wires the auth domain into the application. One shared domain object is built per setup, its
 * verifier and password workers are published in the service registry, and the router gets an
 * authenticator and the endpoint table. The route closures share ownership of the domain, which
 * keeps it alive as long as they exist. Both public entry points lead to the same setup and differ
 * only in where the options come from.
 */
#include "auth/auth_routes.h"

#include <memory>

#include "auth/auth_domain.h"
#include "auth/auth_handlers.h"
#include "legal/legal_routes.h"

namespace parlune::service::auth {
namespace {

using boost::beast::http::verb;
using DomainHandler = http::HandlerResult (*)(AuthDomain&, http::Request&);
using AsyncDomainHandler = boost::asio::awaitable<http::HandlerResult> (*)(AuthDomain&, http::Request&);

void setUp(app::AppContext& context, const AuthOptions& options) {
    auto domain = std::make_shared<AuthDomain>(context, options);

    context.services.provide<AccessVerifier>(domain->verifier);
    context.services.provide<PasswordWorkers>(domain->passwords);
    // Sign-ins still waiting for a worker finish while the connections drain; new ones are refused.
    context.shutdown.subscribe([passwords = std::weak_ptr(domain->passwords)] {
        // The subscription holds only a weak pointer, so it does not prolong the workers' life; if
        // they are already gone, there is nothing to stop.
        if (auto workers = passwords.lock()) workers->stop();
    });
    // Turns a bearer token into the user id that handlers read from the request. A verifier error
    // is passed on unchanged.
    context.router.setAuthenticator(
        [verifier =
             domain->verifier](const http::Request& request) -> std::expected<std::string, http::ApiError> {
            auto access = verifier->verify(request.bearerToken());
            if (!access) return std::unexpected(access.error());
            return std::move(access->userId);
        });

    auto add = [&](verb method, std::string_view pattern, DomainHandler handler,
                   http::RouteOptions routeOptions) {
        // The stored closure copies the shared pointer and the function pointer; the outer
        // lambda's references are used only during setup.
        context.router.add(
            method, pattern, [domain, handler](http::Request& request) { return handler(*domain, request); },
            routeOptions);
    };
    auto addAsync = [&](verb method, std::string_view pattern, AsyncDomainHandler handler,
                        http::RouteOptions routeOptions) {
        // The coroutine takes the domain and the request by reference, so both must outlive its
        // waits.
        context.router.addAsync(
            method, pattern, [domain, handler](http::Request& request) { return handler(*domain, request); },
            routeOptions);
    };
    const auto anonymous = http::RouteOptions::anonymous();
    addAsync(verb::post, "/api/auth/register", registerAccount, anonymous);
    addAsync(verb::post, "/api/auth/login", login, anonymous);
    // Must not become anonymous: the handler dereferences the request's user id without checking
    // that there is one.
    add(verb::post, "/api/auth/handoff", createHandoffCode, {});
    add(verb::post, "/api/auth/handoff/exchange", exchangeHandoffCode, anonymous);
    // Anonymous because a client refreshes when its access token may already have expired.
    add(verb::post, "/api/auth/refresh", refresh, anonymous);
    add(verb::get, "/api/auth/sessions", listSessions, {});
    add(verb::delete_, "/api/auth/sessions/:sessionId", revokeSession, {});
    add(verb::post, "/api/auth/sessions/revoke-others", revokeOtherSessions, {});

    // Registration checks acceptances against this catalogue, so both live and change together.
    legal::registerRoutes(context.router);
}

}  // namespace

void registerRoutes(app::AppContext& context) {
    setUp(context, AuthOptions::fromSettings(context.config.signIn));
}

app::DomainSetup domainWith(AuthOptions options) {
    // The returned setup owns the options and builds a fresh domain on each call.
    return [options = std::move(options)](app::AppContext& context) { setUp(context, options); };
}

}  // namespace parlune::service::auth
