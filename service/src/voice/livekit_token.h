#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::voice {

// The rights a LiveKit access token grants in one room: the standard "video" grant of LiveKit's tokens,
// with the identity (the user id) and display name beside it. Sources use LiveKit's names:
// "microphone", "camera", "screen_share", "screen_share_audio".
struct LiveKitGrant {
    std::string identity;  // sub
    std::string name;      // name: the display name
    std::string room;      // video.room
    bool canPublish = false;
    bool canSubscribe = true;
    std::vector<std::string> canPublishSources;

    // Whether a track of `source` may be published. As LiveKit reads its grants, an empty source list
    // with canPublish means every source; the voice domain always names them.
    [[nodiscard]] bool mayPublish(std::string_view source) const;

    bool operator==(const LiveKitGrant&) const = default;
};

// The API key (the token's issuer) and the secret that signs it, as a LiveKit deployment knows them.
struct LiveKitCredentials {
    std::string key;
    std::string secret;
};

// A header naming another algorithm than HS256 ("none" included) counts as a bad signature; a token that
// does not grant joining a named room is malformed for this purpose.
enum class LiveKitTokenError { Malformed, BadSignature, WrongIssuer, Expired, NotYetValid };

// How far nbf and exp may be off the verifier's clock: the minting and the checking machine may differ.
inline constexpr std::chrono::seconds kLiveKitClockLeeway{10};

// HS256 JWT: iss = key, sub = identity, name, nbf, exp = now + lifetime, video = {room, roomJoin,
// canPublish, canSubscribe, canPublishData: false, canPublishSources}.
std::string mintLiveKitToken(const LiveKitGrant& grant, const LiveKitCredentials& credentials,
                             std::chrono::system_clock::time_point now, std::chrono::seconds lifetime);

// Checks signature, issuer and times (with kLiveKitClockLeeway), and that the grant allows joining a named
// room. canPublish and canSubscribe read as true when absent, as LiveKit reads them.
std::expected<LiveKitGrant, LiveKitTokenError> verifyLiveKitToken(std::string_view token,
                                                                  const LiveKitCredentials& credentials,
                                                                  std::chrono::system_clock::time_point now);

}  // namespace parlune::service::voice
