/*
 * Turns the rows read by the friend repository into the JSON objects that the client receives.
 * Friends, requests and search hits all start from users::personJson; the last two go through
 * seenPersonJson, which masks the status when the row says the viewer may not see it. Blocks are
 * built field by field instead, so no status can slip in. The functions keep no state and decide
 * no access themselves: they rely on the flags and optional ids already set in each row.
 */
#include "friends/friends_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"
#include "users/user_record.h"

namespace parlune::service::friends {
namespace {

// No presence check is needed: an accepted friendship is by itself enough to make presence
// visible.
boost::json::object friendJson(const FriendRow& row, const app::ServiceRegistry& services) {
    auto json = users::personJson(row.person, services);
    json["directConversationId"] = http::nullableId(row.directConversationId);
    json["friendsSince"] = row.friendsSince;
    return json;
}

// The person with their presence, or "offline" for someone whose presence the viewer may not see.
boost::json::object seenPersonJson(const users::Person& person, bool presenceVisible,
                                   const app::ServiceRegistry& services) {
    auto json = users::personJson(person, services);
    if (!presenceVisible) json["status"] = users::kOffline;
    return json;
}

boost::json::object requestJson(const RequestRow& row, const app::ServiceRegistry& services) {
    return {
        {"friendshipId", http::idToString(row.friendshipId)},
        {"user", seenPersonJson(row.person, row.presenceVisible, services)},
        {"createdAt", row.createdAt},
    };
}

// Blocks carry no presence: a block is no reason to learn when someone is online.
boost::json::object blockJson(const BlockRow& row) {
    return {
        {"userId", http::idToString(row.person.id)},
        {"username", row.person.username},
        {"displayName", row.person.displayName},
        {"avatarUrl", http::nullableText(row.person.avatarUrl)},
        {"blockedAt", row.blockedAt},
    };
}

// Keeps the order of the rows, so the sorting done by the queries is what the client sees.
template <typename Row, typename ToJson>
boost::json::array arrayOf(const std::vector<Row>& rows, ToJson toJson) {
    boost::json::array array;
    array.reserve(rows.size());
    for (const auto& row : rows) array.emplace_back(toJson(row));
    return array;
}

std::string_view relationshipName(Relationship relationship) {
    switch (relationship) {
        case Relationship::none:
            return "none";
        case Relationship::rejected:
            return "rejected";
        case Relationship::friends:
            return "friends";
        case Relationship::blocked:
            return "blocked";
        case Relationship::incoming:
            return "incoming";
        case Relationship::outgoing:
            return "outgoing";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn about an enumerator without a case.
    return "none";
}

}  // namespace

boost::json::object searchResultJson(const SearchRow& row, const app::ServiceRegistry& services) {
    auto json = seenPersonJson(row.person, row.presenceVisible, services);
    json["relationshipState"] = relationshipName(row.relationship);
    json["friendshipId"] = http::nullableId(row.friendshipId);
    return json;
}

boost::json::object overviewJson(const Overview& overview, const app::ServiceRegistry& services) {
    // Adapts the converters that need services to the one-argument call arrayOf makes. The
    // reference capture is sound because the arrays are filled before this function returns.
    const auto withServices = [&services](auto toJson) {
        return [&services, toJson](const auto& row) { return toJson(row, services); };
    };
    return {
        {"friends", arrayOf(overview.friends, withServices(friendJson))},
        {"incomingRequests", arrayOf(overview.incomingRequests, withServices(requestJson))},
        {"outgoingRequests", arrayOf(overview.outgoingRequests, withServices(requestJson))},
        {"blockedUsers", arrayOf(overview.blockedUsers, blockJson)},
        {"blockedByUsers", arrayOf(overview.blockedByUsers, blockJson)},
    };
}

}  // namespace parlune::service::friends
