// The connection quality livekit-client shows (its signal indicator), from what Janus reports: excellent
// once the participant's publisher connection is up, poor while Janus reports lost packets to or from it,
// lost when that connection hangs up.
#include <boost/asio/steady_timer.hpp>

#include "media/media_service.h"

namespace parlune::service::media {

namespace {

// LiveKit's scores run from 1 (unusable) to 5; 0 for a connection that is gone.
float scoreOf(livekit::ConnectionQuality quality) {
    switch (quality) {
        case livekit::EXCELLENT:
            return 5.0F;
        case livekit::GOOD:
            return 4.0F;
        case livekit::POOR:
            return 2.0F;
        default:
            return 0.0F;
    }
}

}  // namespace

void MediaService::setQuality(const std::shared_ptr<Participant>& participant,
                              livekit::ConnectionQuality quality) {
    if (participant->gone || !participant->joined || participant->quality == quality) return;
    participant->quality = quality;
    livekit::SignalResponse response;
    auto& info = *response.mutable_connection_quality()->add_updates();
    info.set_participant_sid(participant->sid);
    info.set_quality(quality);
    info.set_score(scoreOf(quality));
    sendToRoom(*participant->room, response);
}

void MediaService::slowLink(const std::shared_ptr<Participant>& participant) {
    participant->lastSlowLink = std::chrono::steady_clock::now();
    setQuality(participant, livekit::POOR);
    if (!participant->qualityTimer)
        participant->qualityTimer = std::make_unique<boost::asio::steady_timer>(strand_);
    participant->qualityTimer->expires_at(participant->lastSlowLink + options_.poorQualityHold);
    participant->qualityTimer->async_wait(
        [self = shared_from_this(),
         weak = std::weak_ptr<Participant>(participant)](boost::system::error_code error) {
            auto live = weak.lock();
            // A later report moved the deadline (and cancelled this wait); only the last one restores it.
            if (error || !live || live->quality != livekit::POOR) return;
            self->setQuality(live, livekit::EXCELLENT);
        });
}

}  // namespace parlune::service::media
