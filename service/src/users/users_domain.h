#pragma once

// The users domain's own state, shared by its handlers and its hub hooks.

#include <expected>
#include <memory>
#include <string>

#include "http/api_error.h"
#include "http/request.h"
#include "users/note_repository.h"
#include "users/user_events.h"
#include "users/user_repository.h"

namespace parlune::service::app {
struct AppContext;
class ServiceRegistry;
}  // namespace parlune::service::app

namespace parlune::service::users {

class UsersDomain {
  public:
    explicit UsersDomain(app::AppContext& context);
    UsersDomain(const UsersDomain&) = delete;
    UsersDomain& operator=(const UsersDomain&) = delete;

    [[nodiscard]] std::string now() const;
    // The signed-in user of the request; 401 when the account is gone.
    [[nodiscard]] std::expected<UserRecord, http::ApiError> currentUser(const http::Request& request) const;
    // The user named by the path parameter ":userId"; 404 when there is none.
    [[nodiscard]] std::expected<UserRecord, http::ApiError> pathUser(const http::Request& request) const;
    // The same, but also 404 when that user blocked the caller: a block is not told apart from no account.
    [[nodiscard]] std::expected<UserRecord, http::ApiError> visiblePathUser(
        const http::Request& request) const;

    const app::ServiceRegistry& services;
    const std::shared_ptr<UserRepository> users;
    const std::shared_ptr<NoteRepository> notes;
    const UserEvents events;
};

}  // namespace parlune::service::users
