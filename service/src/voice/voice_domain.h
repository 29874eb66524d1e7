#pragma once

#include <chrono>

#include "app/app_context.h"
#include "auth/rate_limiter.h"
#include "voice/stale_presence_watch.h"

namespace parlune::service::voice {

struct VoiceOptions {
    // When seats whose media connection never came or went away end (embedded media only).
    StaleTimeouts stale;
    // As long as LiveKit's own default: the token is only shown at connect and at a media resume.
    std::chrono::seconds tokenLifetime{6 * 3600};
    // Call invitations one member may send into one conversation; each one notifies every other member.
    auth::RateLimitPolicy pingsPerConversation{3, std::chrono::seconds(60)};
};

// Voice rooms of channels and conversations: joining (a LiveKit URL and token with the rights the
// member holds), leaving, who is in which room (a conversation's call; the servers domain's voice-state
// snapshot through servers::VoiceOccupancy) with hub events for every change, call invitations, and
// moving members between voice channels. Registers after the servers, conversations and notifications
// domains and after the embedded media domain, whose connection reports end seats left without a leave.
// Provides the VoiceRoster and the servers::VoiceOccupancy.
void registerRoutes(app::AppContext& context);
app::DomainSetup domainWith(VoiceOptions options);

}  // namespace parlune::service::voice
