/*
 * Issues connection identifiers to clients that negotiate and matches them to the WebSocket
 * request that follows. negotiate() stores an entry under its token and counts it for its user;
 * claim() removes that entry, so a token works once. Both maps change together under one mutex,
 * and the helpers ending in Locked expect the caller to hold it already. The current time is
 * always passed in, and expired entries stay in the table until a claim or a purge meets them.
 */
#include "hub/negotiate.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <iterator>
#include <utility>

#include "auth/tokens.h"

namespace parlune::service::hub {

namespace json = boost::json;

namespace {

std::string buildNegotiateBody(std::int64_t version, const std::string& connectionId,
                               const std::string& connectionToken) {
    json::object transport;
    transport["transport"] = "WebSockets";
    transport["transferFormats"] = json::array{"Text", "Binary"};

    json::object body;
    body["negotiateVersion"] = version;
    body["connectionId"] = connectionId;
    // Version 0 answers omit the token, because there it equals the connection id.
    if (version >= 1) body["connectionToken"] = connectionToken;
    body["availableTransports"] = json::array{std::move(transport)};
    return json::serialize(body);
}

}  // namespace

std::expected<std::int64_t, std::string> parseNegotiateVersion(std::optional<std::string_view> raw) {
    if (!raw) return 0;
    std::int64_t version = 0;
    const char* end = raw->data() + raw->size();
    auto [parsedEnd, error] = std::from_chars(raw->data(), end, version);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "1x". A number too large for 64 bits arrives here as an error code.
    if (raw->empty() || error != std::errc() || parsedEnd != end || version < 0) {
        return std::unexpected(
            std::string("The negotiateVersion query value must be a non-negative integer."));
    }
    return version;
}

std::string makeConnectionIdentifier() {
    return auth::generateOpaqueToken(16);
}

std::expected<NegotiateResponse, NegotiateRefusal> NegotiateRegistry::negotiate(std::string_view userId,
                                                                                std::int64_t requestedVersion,
                                                                                Clock::time_point now) {
    // Anything from 1 upwards is answered as 1, so a request for 5 gets 1.
    const std::int64_t version = requestedVersion >= kNegotiateVersion ? kNegotiateVersion : 0;
    NegotiateResponse response;
    response.connectionId = makeConnectionIdentifier();
    // Version 0 clients put the connection id itself into the WebSocket request.
    response.connectionToken = version >= 1 ? makeConnectionIdentifier() : response.connectionId;
    response.body = buildNegotiateBody(version, response.connectionId, response.connectionToken);

    // The identifiers and the body are built before locking, which keeps random generation and
    // serialising out of the critical section.
    const std::scoped_lock lock(mutex_);
    const std::string user(userId);
    // The full scan for expired entries runs only when a limit is reached. Both limits are then
    // tested again, since the purge may have freed a place.
    if (pending_.size() >= maxPending_ || pendingOfLocked(user) >= maxPendingPerUser_)
        purgeExpiredLocked(now);
    if (pendingOfLocked(user) >= maxPendingPerUser_) return std::unexpected(NegotiateRefusal::UserShareFull);
    if (pending_.size() >= maxPending_) return std::unexpected(NegotiateRefusal::TooManyPending);
    // Each stored entry adds one to its user's count, and eraseLocked takes it back.
    pending_.emplace(response.connectionToken,
                     Entry{PendingConnection{response.connectionId, user}, now + lifetime_});
    ++pendingPerUser_[user];
    return response;
}

std::expected<PendingConnection, ConnectRefusal> NegotiateRegistry::claim(std::optional<std::string_view> id,
                                                                          std::string_view userId,
                                                                          Clock::time_point now) {
    if (!id) return PendingConnection{makeConnectionIdentifier(), std::string(userId)};

    const std::scoped_lock lock(mutex_);
    auto found = pending_.find(std::string(*id));
    if (found == pending_.end()) return std::unexpected(ConnectRefusal::UnknownConnection);
    // The expiry instant itself is already too late. An expired token gets the same answer as an
    // unknown one, whoever presents it.
    if (now >= found->second.expiresAt) {
        eraseLocked(found);
        return std::unexpected(ConnectRefusal::UnknownConnection);
    }
    // A token presented by another account stays pending: its owner may still connect with it.
    if (found->second.connection.userId != userId) return std::unexpected(ConnectRefusal::DifferentUser);
    // Copied out first, because erasing the entry invalidates the iterator.
    PendingConnection connection = found->second.connection;
    eraseLocked(found);
    return connection;
}

void NegotiateRegistry::purgeExpired(Clock::time_point now) {
    const std::scoped_lock lock(mutex_);
    purgeExpiredLocked(now);
}

std::size_t NegotiateRegistry::pendingCount() const {
    const std::scoped_lock lock(mutex_);
    return pending_.size();
}

void NegotiateRegistry::purgeExpiredLocked(Clock::time_point now) {
    for (auto entry = pending_.begin(); entry != pending_.end();) {
        // Erasing yields the next valid iterator, so the loop advances exactly once either way.
        entry = now >= entry->second.expiresAt ? eraseLocked(entry) : std::next(entry);
    }
}

// Every removal from pending_ has to go through here, or the user's count would stay too high and
// use up their share.
NegotiateRegistry::PendingMap::iterator NegotiateRegistry::eraseLocked(PendingMap::iterator entry) {
    const auto share = pendingPerUser_.find(entry->second.connection.userId);
    // The count is lowered before the entry goes, since the user id is read from it. A count that
    // reaches zero is dropped, so the map holds only users with pending connections.
    if (share != pendingPerUser_.end() && --share->second == 0) pendingPerUser_.erase(share);
    return pending_.erase(entry);
}

std::size_t NegotiateRegistry::pendingOfLocked(const std::string& userId) const {
    const auto share = pendingPerUser_.find(userId);
    return share == pendingPerUser_.end() ? 0 : share->second;
}

}  // namespace parlune::service::hub
