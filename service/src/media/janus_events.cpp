// What Janus reports on its own: a publisher's PeerConnection coming up or going down, packet loss, voice
// activity, and subscriber renegotiations it starts when a feed goes away.
#include "media/media_service.h"

namespace parlune::service::media {

namespace json = boost::json;

namespace {

const json::object* objectAt(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr ? value->if_object() : nullptr;
}

std::string_view stringAt(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr && value->is_string() ? std::string_view(value->get_string())
                                                  : std::string_view();
}

}  // namespace

void MediaService::janusEvent(const json::object& event) {
    const auto* sender = event.if_contains("sender");
    if (sender == nullptr || !(sender->is_uint64() || sender->is_int64())) return;
    const auto handle =
        sender->is_uint64() ? sender->get_uint64() : static_cast<std::uint64_t>(sender->get_int64());
    const auto owner = handles_.find(handle);
    if (owner == handles_.end()) return;
    auto participant = owner->second.participant.lock();
    if (!participant || participant->gone) return;
    const auto kind = stringAt(event, "janus");
    const auto* plugin = objectAt(event, "plugindata");
    const auto* data = plugin != nullptr ? objectAt(*plugin, "data") : nullptr;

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
            const auto what = stringAt(*data, "videoroom");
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
