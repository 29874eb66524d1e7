/*
 * Serves the signed-in user's own data: the profile, changes to it, and the emojis they can use.
 * An update is parsed in full before the record is read, then written, and the records from before
 * and after are compared to decide which events to raise. The response is built from the updated
 * record, not from the request.
 */
#include <boost/json/array.hpp>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "users/profile_fields.h"
#include "users/user_json.h"
#include "users/user_relations.h"
#include "users/users_handlers.h"

namespace parlune::service::users {

http::HandlerResult getMe(UsersDomain& domain, http::Request& request) {
    auto user = domain.currentUser(request);
    if (!user) return std::unexpected(user.error());
    return http::Response::json(userJson(*user, domain.services));
}

http::HandlerResult updateMe(UsersDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto changes = parseProfileChanges(*body);
    if (!changes) return std::unexpected(changes.error());
    // Loaded before the update because the comparisons below need the old display name and
    // presence preference.
    auto before = domain.currentUser(request);
    if (!before) return std::unexpected(before.error());

    auto updated = domain.users->updateProfile(before->id, *changes);
    if (!updated) return std::unexpected(db::apiFailure("users", updated.error()));
    // An empty result is not a database error: the account was found a moment ago and is gone now.
    if (!*updated) return std::unexpected(http::ApiError::unauthorized("The account no longer exists."));
    const UserRecord& after = **updated;

    // A new display name is announced; a change to aboutMe or pronouns alone raises no event.
    if (after.displayName != before->displayName) domain.events.profileUpdated(after);
    // While the user is offline to others, a new preference changes nothing they see.
    const std::string status = effectivePresence(after, domain.services);
    // Both must differ: going from online to dnd while shown as offline gives the same effective
    // status before and after, so nothing is sent.
    if (after.presencePreference != before->presencePreference &&
        status != effectivePresence(*before, domain.services))
        domain.events.presenceChanged(http::idToString(after.id), status);
    return http::Response::json(userJson(after, domain.services));
}

// Needs a request that carries a user id, since it is dereferenced without a check. With no usable
// emojis the answer is an empty array.
http::HandlerResult getMyEmojis(UsersDomain& domain, http::Request& request) {
    boost::json::array emojis;
    for (const auto& emoji : findUserRelations(domain.services)->usableEmojis(*request.userId())) {
        // Every such emoji comes from a server, so the picker names its source.
        emojis.emplace_back(boost::json::object{{"id", emoji.id},
                                                {"name", emoji.name},
                                                {"imageUrl", emoji.imageUrl},
                                                {"isAnimated", emoji.isAnimated},
                                                {"isExternal", true},
                                                {"sourceServerId", emoji.sourceServerId},
                                                {"sourceServerName", emoji.sourceServerName}});
    }
    return http::Response::json(emojis);
}

}  // namespace parlune::service::users
