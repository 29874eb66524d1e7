// What Janus reports on its own: a publisher's PeerConnection coming up or going down, packet loss, voice
// activity, and subscriber renegotiations it starts when a feed goes away.
#include "media/janus_json.h"
#include "media/media_service.h"

namespace parlune::service::media {

namespace json = boost::json;
using namespace janus_json;

void MediaService::janusEvent(const json::object& event) {
    const auto handle = idAt(event, "sender");
    if (!handle) return;
    const auto owner = handles_.find(*handle);
    if (owner == handles_.end()) return;
    auto participant = owner->second.participant.lock();
    if (!participant || participant->gone) return;
    const auto kind = textAt(event, "janus");
    const auto* data = pluginData(event);

    // Janus saw packets lost to or from this participant.
    if (kind == "slowlink") {
        slowLink(participant);
        return;
    }
    if (owner->second.role == HandleRole::publisher) {
        if (kind == "webrtcup") {
            participant->publisherUp = true;
            setQuality(participant, livekit::EXCELLENT);
            publishNegotiatedTracks(participant);
        } else if (kind == "hangup") {
            setQuality(participant, livekit::LOST);
        } else if (kind == "event" && data != nullptr) {
            const auto what = textAt(*data, "videoroom");
            if (what == "talking" || what == "stopped-talking") speaking(participant, *data);
        }
        return;
    }
    if (kind != "event" || data == nullptr) return;
    if (event.contains("jsep")) {
        // Janus renegotiates a subscriber itself when a feed it carries goes away: forwarded in turn.
        participant->subscriber.push([self = shared_from_this(), participant, event] {
            return self->offerToSubscriber(participant, event);
        });
    } else {
        readStreams(*participant, *data);
    }
}

}  // namespace parlune::service::media
