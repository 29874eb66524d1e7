/*
 * Shows one user to another and keeps the viewer's private note about them. The summary joins the
 * public profile with what the relations service knows about the pair: friendship, shared servers,
 * shared friends and whether presence may be seen. Notes are stored per pair of writer and target,
 * and the writer is taken from the request's user id, not from its path or body.
 */
#include <boost/json/array.hpp>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "users/profile_fields.h"
#include "users/user_json.h"
#include "users/user_relations.h"
#include "users/users_handlers.h"

namespace parlune::service::users {

http::HandlerResult getProfileSummary(UsersDomain& domain, http::Request& request) {
    auto user = domain.visiblePathUser(request);
    if (!user) return std::unexpected(user.error());
    const std::string& viewerId = *request.userId();
    const std::string userId = http::idToString(user->id);
    // Compares ids as text, so userId() must use the same form as idToString().
    const bool isCurrentUser = viewerId == userId;
    const auto relations = findUserRelations(domain.services);
    // Users are not their own friend: on one's own profile the lookup is skipped, isFriend is
    // false, and friendsSince and directConversationId are null.
    const auto friendship = isCurrentUser ? std::nullopt : relations->friendship(viewerId, userId);
    // One's own presence is visible without asking; for anyone else the relations service decides.
    const bool seesPresence = isCurrentUser || relations->seesPresenceOf(viewerId, userId);

    boost::json::array servers;
    for (const auto& server : relations->mutualServers(viewerId, userId)) {
        servers.emplace_back(boost::json::object{{"serverId", server.serverId},
                                                 {"name", server.name},
                                                 {"iconUrl", http::nullableText(server.iconUrl)},
                                                 {"memberCount", server.memberCount}});
    }
    boost::json::array friends;
    for (const auto& person : relations->mutualFriends(viewerId, userId)) {
        friends.emplace_back(boost::json::object{{"userId", person.userId},
                                                 {"username", person.username},
                                                 {"displayName", person.displayName},
                                                 {"avatarUrl", http::nullableText(person.avatarUrl)}});
    }
    // A viewer who may not see the presence gets kOffline as an ordinary status, with nothing in
    // the answer saying it was withheld. The ids and the friendship come from the lookups above,
    // so isFriend and friendsSince agree with each other.
    return http::Response::json({
        {"userId", userId},
        {"username", user->username},
        {"displayName", user->displayName},
        {"avatarUrl", http::nullableText(user->avatarUrl)},
        {"status", seesPresence ? effectivePresence(*user, domain.services) : std::string(kOffline)},
        {"isCurrentUser", isCurrentUser},
        {"isBot", user->isBot},
        {"isFriend", friendship.has_value()},
        {"friendsSince", friendship ? boost::json::value(friendship->friendsSince) : nullptr},
        {"directConversationId", friendship ? http::nullableText(friendship->directConversationId) : nullptr},
        {"mutualServers", std::move(servers)},
        {"mutualFriends", std::move(friends)},
    });
}

http::HandlerResult getNote(UsersDomain& domain, http::Request& request) {
    auto target = domain.pathUser(request);
    if (!target) return std::unexpected(target.error());
    const auto authorId = http::idFromString(*request.userId());
    // Only notes written by the caller are ever read: another user's note about the same person stays theirs.
    auto note = domain.notes->find(authorId.value_or(0), target->id);
    if (!note) return std::unexpected(db::apiFailure("users", note.error()));
    // No note reads as an empty text. Saving an empty text removes the note, so a removed note and
    // one never written look the same to the client.
    return http::Response::json({{"content", note->value_or("")}});
}

http::HandlerResult saveNote(UsersDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto content = http::requireString(*body, "content");
    if (!content) return std::unexpected(content.error());
    // An empty result is let through on purpose, because saving it is how a note is removed. The
    // limit of 512 applies after trimming.
    auto trimmed = trimmedText("content", *content, kMaxNoteLength);
    if (!trimmed) return std::unexpected(trimmed.error());
    // The text is checked before the target, so a note that is too long is reported as such even
    // when the user in the path does not exist.
    auto target = domain.pathUser(request);
    if (!target) return std::unexpected(target.error());
    const auto authorId = http::idFromString(*request.userId());
    // A write needs a real author: without a parsed id the note would have no owner to be stored
    // under.
    if (!authorId) return std::unexpected(http::ApiError::unauthorized());
    if (auto ok = domain.notes->save(*authorId, target->id, *trimmed, domain.now()); !ok)
        return std::unexpected(db::apiFailure("users", ok.error()));
    // Returns the text as stored, not as sent: " hi " comes back as "hi", so the client can show
    // what a later read will give.
    return http::Response::json({{"content", *trimmed}});
}

}  // namespace parlune::service::users
