#include "hub/negotiate.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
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
    const std::int64_t version = requestedVersion >= kNegotiateVersion ? kNegotiateVersion : 0;
    NegotiateResponse response;
    response.connectionId = makeConnectionIdentifier();
    // Version 0 clients put the connection id itself into the WebSocket request.
    response.connectionToken = version >= 1 ? makeConnectionIdentifier() : response.connectionId;
    response.body = buildNegotiateBody(version, response.connectionId, response.connectionToken);

    const std::scoped_lock lock(mutex_);
    if (pending_.size() >= maxPending_) purgeExpiredLocked(now);
    if (pending_.size() >= maxPending_) return std::unexpected(NegotiateRefusal::TooManyPending);
    pending_.emplace(response.connectionToken,
                     Entry{PendingConnection{response.connectionId, std::string(userId)}, now + lifetime_});
    return response;
}

std::expected<PendingConnection, ConnectRefusal> NegotiateRegistry::claim(std::optional<std::string_view> id,
                                                                          std::string_view userId,
                                                                          Clock::time_point now) {
    if (!id) return PendingConnection{makeConnectionIdentifier(), std::string(userId)};

    const std::scoped_lock lock(mutex_);
    auto found = pending_.find(std::string(*id));
    if (found == pending_.end()) return std::unexpected(ConnectRefusal::UnknownConnection);
    if (now >= found->second.expiresAt) {
        pending_.erase(found);
        return std::unexpected(ConnectRefusal::UnknownConnection);
    }
    // A token presented by another account stays pending: its owner may still connect with it.
    if (found->second.connection.userId != userId) return std::unexpected(ConnectRefusal::DifferentUser);
    PendingConnection connection = std::move(found->second.connection);
    pending_.erase(found);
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
    std::erase_if(pending_, [now](const auto& item) { return now >= item.second.expiresAt; });
}

}  // namespace parlune::service::hub
