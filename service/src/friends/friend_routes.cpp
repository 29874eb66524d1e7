/*
 * Answers the HTTP calls for friends, friend requests, blocks and user search. A handler that
 * changes something reads its ids, makes one repository call, and tells the affected users through
 * the events only after that call has succeeded. Repository results can be nested: the outer layer
 * carries a storage failure, the inner one a refusal or a missing row, so the outer layer is
 * tested first. An id that does not parse gets the same answer as one that matches nothing.
 */
#include "friends/friend_routes.h"

#include <boost/json/array.hpp>
#include <chrono>

#include "db/api_failure.h"
#include "friends/error_codes.h"
#include "friends/friends_json.h"
#include "http/json_util.h"
#include "http/text.h"

namespace parlune::service::friends {
namespace {

using boost::beast::http::status;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

constexpr std::size_t kMinQueryLength = 2;
// The error texts in search spell out 2 and 64 themselves, so a change to either limit needs its
// text changed too.
constexpr std::size_t kMaxQueryLength = 64;  // the longest display name
constexpr std::size_t kMaxSearchResults = 25;

ApiError refusal(status code, std::string_view errorCode, std::string message) {
    return {code, std::string(errorCode), std::move(message), {}};
}

// Shared by targetOf, refusalFor and block. The status, code and text must stay identical for
// every cause, or the answer would tell a missing account from a block.
ApiError userUnavailable() {
    return refusal(status::not_found, error_code::kUserUnavailable, "This user is not available.");
}

// Also the answer when the request exists but the caller is on the wrong side of it, since the
// repository matches the id together with the caller.
ApiError requestNotFound() {
    return refusal(status::not_found, error_code::kRequestNotFound,
                   "There is no such friend request for you.");
}

ApiError storageFailure(const db::DbError& error) {
    return db::apiFailure("friends", error);
}

ApiError refusalFor(RequestRefusal why) {
    // There is no default case, so a compiler that checks enum switches can point out a new
    // RequestRefusal without an answer. The return after the switch is reached only by a value
    // outside the enumerators.
    switch (why) {
        case RequestRefusal::targetUnavailable:
            return userUnavailable();
        case RequestRefusal::targetBlocked:
            return refusal(status::conflict, error_code::kTargetBlocked,
                           "You have blocked this user. Unblock them to send a request.");
        case RequestRefusal::alreadyFriends:
            return refusal(status::conflict, error_code::kAlreadyFriends, "You are already friends.");
        case RequestRefusal::outgoingPending:
            return refusal(status::conflict, error_code::kRequestAlreadySent,
                           "You have already sent this user a friend request.");
        case RequestRefusal::incomingPending:
            return refusal(status::conflict, error_code::kRequestAlreadyReceived,
                           "This user has already sent you a friend request. Accept it instead.");
    }
    return ApiError::internal();
}

// Used for the times stored by the repository. FriendEvents::notify reads the clock again, so a
// notification can be slightly later than the request it reports.
std::string now() {
    return http::formatIsoTime(std::chrono::system_clock::now());
}

// The other user named by the body's targetUserId: someone else than the caller. An id that names
// nobody is left to the repository, which answers it like a missing account.
std::expected<std::int64_t, ApiError> targetOf(const Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    auto target = http::requireString(*body, "targetUserId");
    if (!target) return std::unexpected(target.error());
    const auto id = http::idFromString(*target);
    if (!id) return std::unexpected(userUnavailable());
    // Tested here because only this layer answers it as a bad request. For caller 7, a
    // targetUserId of "7" gives 400, while text that is no id has already given 404 above.
    if (*id == request.callerId())
        return std::unexpected(refusal(status::bad_request, error_code::kTargetSelf, "That is you."));
    return *id;
}

// The path's id, or `whenInvalid`: an id that cannot exist answers like one that does not.
std::expected<std::int64_t, ApiError> pathId(const Request& request, std::string_view name,
                                             const ApiError& whenInvalid) {
    const auto id = http::idFromString(request.pathParam(name));
    if (!id) return std::unexpected(whenInvalid);
    return *id;
}

}  // namespace

HandlerResult FriendRoutes::overview(Request& request) const {
    auto overview = repository_->overview(request.callerId());
    if (!overview) return std::unexpected(storageFailure(overview.error()));
    return Response::json(overviewJson(*overview, services_));
}

HandlerResult FriendRoutes::search(Request& request) const {
    // A missing q counts as empty text and so ends as "too short", not as an error of its own.
    const auto raw = request.query("q").value_or("");
    const auto query = http::trimWhitespace(raw);
    // Measured after trimming, so padding cannot lift a one-letter search over the minimum. No
    // length at all means invalid UTF-8, which has to be ruled out before the comparisons below
    // dereference it.
    const auto length = http::utf16Length(query);
    if (!length) return std::unexpected(ApiError::validation("q", "The search text is not valid UTF-8."));
    if (*length < kMinQueryLength) {
        return std::unexpected(refusal(status::bad_request, error_code::kSearchQueryTooShort,
                                       "Search for at least 2 characters."));
    }
    if (*length > kMaxQueryLength)
        return std::unexpected(ApiError::validation("q", "The search text is at most 64 characters."));

    auto rows = repository_->search(request.callerId(), std::string(query), kMaxSearchResults);
    if (!rows) return std::unexpected(storageFailure(rows.error()));
    // No matches give an empty array, not an error.
    boost::json::array results;
    results.reserve(rows->size());
    for (const auto& row : *rows) results.emplace_back(searchResultJson(row, services_));
    return Response::json(results);
}

HandlerResult FriendRoutes::sendRequest(Request& request) const {
    const auto target = targetOf(request);
    if (!target) return std::unexpected(target.error());
    const auto requesterId = request.callerId();
    // The checks for blocks, friendship and pending requests belong to this one call. Testing them
    // here first would leave a gap in which the other user could change the answer.
    auto sent = repository_->sendRequest(requesterId, *target, now());
    if (!sent) return std::unexpected(storageFailure(sent.error()));
    // Two error types meet here: sent.error() is the storage failure, sent->error() the reason the
    // request was refused.
    if (!*sent) return std::unexpected(refusalFor(sent->error()));

    // The caller is the requester even when the repository reuses a rejected request that once
    // went the other way.
    const FriendshipPair pair{**sent, requesterId, *target};
    events_.friendshipUpdated(pair, "pending");
    events_.notify(*target, "friend_request_received", requesterId, pair.friendshipId);
    return Response::json({{"friendshipId", http::idToString(pair.friendshipId)}}, status::created);
}

HandlerResult FriendRoutes::acceptRequest(Request& request) const {
    const auto friendshipId = pathId(request, "friendshipId", requestNotFound());
    if (!friendshipId) return std::unexpected(friendshipId.error());
    // The caller is passed as the addressee, so nobody can accept a request they sent themselves.
    auto accepted = repository_->acceptRequest(*friendshipId, request.callerId(), now());
    if (!accepted) return std::unexpected(storageFailure(accepted.error()));
    if (!*accepted) return std::unexpected(requestNotFound());

    const auto& [pair, directConversationId] = **accepted;
    events_.friendshipUpdated(pair, "accepted", directConversationId);
    // The roles are reversed compared with sendRequest: the requester is notified, and the
    // addressee, who is the caller, is the actor.
    events_.notify(pair.requesterId, "friend_request_accepted", pair.addresseeId, pair.friendshipId);
    return Response::json({{"friendshipId", http::idToString(pair.friendshipId)},
                           {"directConversationId", http::nullableId(directConversationId)}});
}

HandlerResult FriendRoutes::rejectRequest(Request& request) const {
    const auto friendshipId = pathId(request, "friendshipId", requestNotFound());
    if (!friendshipId) return std::unexpected(friendshipId.error());
    auto rejected = repository_->rejectRequest(*friendshipId, request.callerId(), now());
    if (!rejected) return std::unexpected(storageFailure(rejected.error()));
    if (!*rejected) return std::unexpected(requestNotFound());
    // Both sides get the hub message, but unlike an acceptance a rejection creates no
    // notification.
    events_.friendshipUpdated(**rejected, "rejected");
    return Response::noContent();
}

HandlerResult FriendRoutes::cancelRequest(Request& request) const {
    const auto friendshipId = pathId(request, "friendshipId", requestNotFound());
    if (!friendshipId) return std::unexpected(friendshipId.error());
    // Here the caller must be the requester. The addressee of the same request gets "not found"
    // and has to reject it instead.
    auto cancelled = repository_->cancelRequest(*friendshipId, request.callerId());
    if (!cancelled) return std::unexpected(storageFailure(cancelled.error()));
    if (!*cancelled) return std::unexpected(requestNotFound());
    events_.friendshipUpdated(**cancelled, "cancelled");
    return Response::noContent();
}

HandlerResult FriendRoutes::removeFriend(Request& request) const {
    // Made before the lookup because it serves both an unreadable id and a pair that is not
    // friends.
    const auto notFriends = refusal(status::not_found, error_code::kFriendNotFound, "You are not friends.");
    const auto otherId = pathId(request, "userId", notFriends);
    if (!otherId) return std::unexpected(otherId.error());
    const auto userId = request.callerId();
    auto removed = repository_->removeFriendship(userId, *otherId);
    if (!removed) return std::unexpected(storageFailure(removed.error()));
    // A pair with only a pending request also ends here; that request is ended by cancelling or
    // rejecting it.
    if (!*removed) return std::unexpected(notFriends);
    events_.friendshipRemoved(userId, *otherId);
    return Response::noContent();
}

HandlerResult FriendRoutes::block(Request& request) const {
    const auto target = targetOf(request);
    if (!target) return std::unexpected(target.error());
    const auto blockerId = request.callerId();
    auto blocked = repository_->addBlock(blockerId, *target, now());
    if (!blocked) return std::unexpected(storageFailure(blocked.error()));
    if (!*blocked) return std::unexpected(userUnavailable());

    // Blocking the same user twice succeeds both times, but the second call has added and
    // endedFriendship false and sends nothing. A first block between friends sends both events,
    // the block before the removal.
    if ((*blocked)->added) events_.blockUpdated(blockerId, *target, true);
    if ((*blocked)->endedFriendship) events_.friendshipRemoved(blockerId, *target);
    return Response::noContent();
}

HandlerResult FriendRoutes::unblock(Request& request) const {
    const auto noBlock =
        refusal(status::not_found, error_code::kBlockNotFound, "You have not blocked this user.");
    const auto blockedId = pathId(request, "userId", noBlock);
    if (!blockedId) return std::unexpected(blockedId.error());
    const auto blockerId = request.callerId();
    auto removed = repository_->removeBlock(blockerId, *blockedId);
    if (!removed) return std::unexpected(storageFailure(removed.error()));
    // Unlike block, a repeated unblock is an error: the first call answers with no content, the
    // second with 404 and no event.
    if (!*removed) return std::unexpected(noBlock);
    events_.blockUpdated(blockerId, *blockedId, false);
    return Response::noContent();
}

}  // namespace parlune::service::friends
