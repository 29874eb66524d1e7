/*
 * Builds the state that the user handlers share and turns the ids in a request into user records.
 * currentUser and pathUser both go through loadUser and differ in where the id comes from and
 * which error stands for a missing user. visiblePathUser adds a block check on top of pathUser.
 */
#include "users/users_domain.h"

#include <chrono>

#include "app/app_context.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "users/sqlite_note_repository.h"
#include "users/sqlite_user_repository.h"
#include "users/user_relations.h"

namespace parlune::service::users {
namespace {

// An id that does not parse and an id without a record both give whenMissing; a repository failure
// goes through db::apiFailure instead.
std::expected<UserRecord, http::ApiError> loadUser(UserRepository& users, std::string_view id,
                                                   const http::ApiError& whenMissing) {
    const auto parsed = http::idFromString(id);
    if (!parsed) return std::unexpected(whenMissing);
    auto user = users.findById(*parsed);
    if (!user) return std::unexpected(db::apiFailure("users", user.error()));
    if (!*user) return std::unexpected(whenMissing);
    return std::move(**user);
}

http::ApiError userNotFound() {
    return http::ApiError::notFound("The user does not exist.");
}

}  // namespace

// The registry is kept by reference, so it must outlive this object.
UsersDomain::UsersDomain(app::AppContext& context)
    : services(context.services),
      users(std::make_shared<SqliteUserRepository>(context.database)),
      notes(std::make_shared<SqliteNoteRepository>(context.database)),
      events(context.services) {}

std::string UsersDomain::now() const {
    return http::formatIsoTime(std::chrono::system_clock::now());
}

std::expected<UserRecord, http::ApiError> UsersDomain::currentUser(const http::Request& request) const {
    return loadUser(*users, request.userId().value_or(""),
                    http::ApiError::unauthorized("The account no longer exists."));
}

std::expected<UserRecord, http::ApiError> UsersDomain::pathUser(const http::Request& request) const {
    return loadUser(*users, request.pathParam("userId"), userNotFound());
}

std::expected<UserRecord, http::ApiError> UsersDomain::visiblePathUser(const http::Request& request) const {
    auto user = pathUser(request);
    // The path user comes first and the caller second, since a block has a direction. An error
    // from pathUser skips the check and is returned as it is.
    if (user &&
        findUserRelations(services)->blocks(http::idToString(user->id), request.userId().value_or("")))
        return std::unexpected(userNotFound());
    return user;
}

}  // namespace parlune::service::users
