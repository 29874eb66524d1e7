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

    bool operator==(const LiveKitGrant&) const = default;
};

// The API key (the token's issuer) and the secret that signs it, as a LiveKit deployment knows them.
struct LiveKitCredentials {
    std::string key;
    std::string secret;
};

enum class LiveKitTokenError { Malformed, BadSignature, WrongIssuer, Expired, NotYetValid };

// HS256 JWT: iss = key, sub = identity, name, nbf, exp = now + lifetime, video = {room, roomJoin,
// canPublish, canSubscribe, canPublishData: false, canPublishSources}.
std::string mintLiveKitToken(const LiveKitGrant& grant, const LiveKitCredentials& credentials,
                             std::chrono::system_clock::time_point now, std::chrono::seconds lifetime);

// Checks signature, issuer and times, and that the grant allows joining a named room.
std::expected<LiveKitGrant, LiveKitTokenError> verifyLiveKitToken(std::string_view token,
                                                                  const LiveKitCredentials& credentials,
                                                                  std::chrono::system_clock::time_point now);

}  // namespace parlune::service::voice
