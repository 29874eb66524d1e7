/*
 * Writes a LiveKit grant as signed token claims and reads such a token back into a grant. Minting
 * fills in the claims and leaves the signing to auth::signClaims. Verifying lets
 * auth::verifyClaims go first, then checks issuer, expiry, start time and finally the grant
 * itself, so the error names the first check that failed. Both directions share the helpers for
 * the key bytes and for whole seconds.
 */
#include "voice/livekit_token.h"

#include <algorithm>
#include <boost/json.hpp>
#include <optional>
#include <span>

#include "auth/signed_claims.h"

namespace parlune::service::voice {
namespace {

namespace json = boost::json;

// A view into the secret, not a copy: the credentials must stay alive and unchanged while it is in
// use.
std::span<const unsigned char> keyBytes(const LiveKitCredentials& credentials) {
    return {reinterpret_cast<const unsigned char*>(credentials.secret.data()), credentials.secret.size()};
}

std::int64_t toUnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Absent optional members read as their default; present ones must have the right type.
std::optional<std::string> optionalString(const json::object& object, std::string_view name) {
    const json::value* value = object.if_contains(name);
    if (value == nullptr) return std::string();
    if (!value->is_string()) return std::nullopt;
    return std::string(value->get_string());
}

// The outer optional tells whether the member was readable, the inner bool what it says. With a
// fallback of true, an absent member gives true, false gives an engaged false, and the text "yes"
// gives nullopt.
std::optional<bool> optionalBool(const json::object& object, std::string_view name, bool fallback) {
    const json::value* value = object.if_contains(name);
    if (value == nullptr) return fallback;
    if (!value->is_bool()) return std::nullopt;
    return value->get_bool();
}

std::optional<std::vector<std::string>> optionalStrings(const json::object& object, std::string_view name) {
    const json::value* value = object.if_contains(name);
    if (value == nullptr) return std::vector<std::string>{};
    if (!value->is_array()) return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& entry : value->get_array()) {
        // One entry of the wrong type rejects the whole list. Skipping it would turn a list
        // holding only the number 5 into an empty one, which mayPublish reads as every source.
        if (!entry.is_string()) return std::nullopt;
        strings.emplace_back(entry.get_string());
    }
    return strings;
}

// The grant of the "video" claim; nothing unless it lets its holder join a named room.
std::optional<LiveKitGrant> readVideoGrant(const json::object& claims) {
    const json::value* video = claims.if_contains("video");
    if (video == nullptr || !video->is_object()) return std::nullopt;
    const auto& grant = video->get_object();
    const json::value* roomJoin = grant.if_contains("roomJoin");
    // Unlike the members below, roomJoin has no default: absent, mistyped and false all refuse the
    // grant.
    if (roomJoin == nullptr || !roomJoin->is_bool() || !roomJoin->get_bool()) return std::nullopt;
    auto room = optionalString(grant, "room");
    auto canPublish = optionalBool(grant, "canPublish", true);
    auto canSubscribe = optionalBool(grant, "canSubscribe", true);
    auto sources = optionalStrings(grant, "canPublishSources");
    // These test whether the members could be read, not their values, so a grant with canPublish
    // false still passes.
    if (!room || room->empty() || !canPublish || !canSubscribe || !sources) return std::nullopt;
    // Identity and name stay empty here because they sit outside the "video" claim;
    // verifyLiveKitToken fills them in.
    LiveKitGrant result;
    result.room = std::move(*room);
    result.canPublish = *canPublish;
    result.canSubscribe = *canSubscribe;
    result.canPublishSources = std::move(*sources);
    return result;
}

}  // namespace

bool LiveKitGrant::mayPublish(std::string_view source) const {
    // A false canPublish wins over the list. With it true and only "microphone" listed,
    // "microphone" passes and "camera" does not.
    if (!canPublish) return false;
    return canPublishSources.empty() ||
           std::ranges::find(canPublishSources, source) != canPublishSources.end();
}

std::string mintLiveKitToken(const LiveKitGrant& grant, const LiveKitCredentials& credentials,
                             std::chrono::system_clock::time_point now, std::chrono::seconds lifetime) {
    json::array sources;
    for (const auto& source : grant.canPublishSources) sources.emplace_back(source);
    // Both times come from this one value: issued at 1000 with a lifetime of 600 seconds, the
    // token has nbf 1000 and exp 1600.
    const auto issuedAt = toUnixSeconds(now);
    json::object claims;
    claims["iss"] = credentials.key;
    claims["sub"] = grant.identity;
    claims["name"] = grant.name;
    claims["nbf"] = issuedAt;
    claims["exp"] = issuedAt + lifetime.count();
    // roomJoin and canPublishData are fixed here and do not come from the grant.
    // verifyLiveKitToken needs roomJoin to be true and a room name that is not empty.
    claims["video"] = json::object{
        {"room", grant.room},
        {"roomJoin", true},
        {"canPublish", grant.canPublish},
        {"canSubscribe", grant.canSubscribe},
        {"canPublishData", false},
        {"canPublishSources", std::move(sources)},
    };
    return auth::signClaims(claims, keyBytes(credentials));
}

std::expected<LiveKitGrant, LiveKitTokenError> verifyLiveKitToken(std::string_view token,
                                                                  const LiveKitCredentials& credentials,
                                                                  std::chrono::system_clock::time_point now) {
    auto claims = auth::verifyClaims(token, keyBytes(credentials));
    if (!claims) {
        // Any failure other than Malformed is reported as a bad signature.
        return std::unexpected(claims.error() == auth::SignedClaimsError::Malformed
                                   ? LiveKitTokenError::Malformed
                                   : LiveKitTokenError::BadSignature);
    }
    const json::value* issuer = claims->if_contains("iss");
    if (issuer == nullptr || !issuer->is_string() || issuer->get_string() != credentials.key)
        return std::unexpected(LiveKitTokenError::WrongIssuer);

    const auto expiresAt = auth::secondsClaim(*claims, "exp");
    if (!expiresAt) return std::unexpected(LiveKitTokenError::Malformed);
    // The raw claim is looked up as well because notBefore alone cannot tell absent from
    // unreadable: a token without nbf is accepted, one with an unusable nbf is malformed. exp, by
    // contrast, is required.
    const json::value* notBeforeClaim = claims->if_contains("nbf");
    const auto notBefore = auth::secondsClaim(*claims, "nbf");
    if (notBeforeClaim != nullptr && !notBefore) return std::unexpected(LiveKitTokenError::Malformed);
    // Our clock moves, never the claims: no arithmetic on a value the token chose can overflow.
    const auto nowSeconds = toUnixSeconds(now);
    // With exp 1600 and the leeway of 10 seconds, the token still passes at 1609 and is expired at
    // 1610.
    if (nowSeconds - kLiveKitClockLeeway.count() >= *expiresAt)
        return std::unexpected(LiveKitTokenError::Expired);
    // With nbf 1000 the token passes from 990 on and is refused at 989.
    if (notBefore && nowSeconds + kLiveKitClockLeeway.count() < *notBefore)
        return std::unexpected(LiveKitTokenError::NotYetValid);

    const json::value* subject = claims->if_contains("sub");
    auto name = optionalString(*claims, "name");
    auto grant = readVideoGrant(*claims);
    if (subject == nullptr || !subject->is_string() || subject->get_string().empty() || !name || !grant)
        return std::unexpected(LiveKitTokenError::Malformed);
    grant->identity = std::string(subject->get_string());
    grant->name = std::move(*name);
    return std::move(*grant);
}

}  // namespace parlune::service::voice
