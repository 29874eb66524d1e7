#pragma once

// Where livekit-client reaches the embedded media service: the signalling WebSocket at <url>/rtc and the
// check it makes when that WebSocket fails to open.

#include <memory>
#include <string_view>

#include "app/app_context.h"

namespace parlune::service::media {

class MediaService;

inline constexpr std::string_view kSignalPath = "/media/rtc";
inline constexpr std::string_view kValidatePath = "/media/rtc/validate";
// Newer clients try these first; a 404 sends them back to /rtc with two peer connections.
inline constexpr std::string_view kSinglePeerConnectionPath = "/media/rtc/v1";
inline constexpr std::string_view kSinglePeerConnectionValidatePath = "/media/rtc/v1/validate";

// Routes for the service that `weak` names; once it is gone (the service stops) they answer 503.
void registerMediaEndpoints(app::AppContext& context, std::weak_ptr<MediaService> weak);

}  // namespace parlune::service::media
