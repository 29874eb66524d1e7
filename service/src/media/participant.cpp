/*
 * Finds a participant's tracks by the ids that requests and Janus events carry, and builds the
 * LiveKit descriptions of participants and rooms. The lookups and info() work on the same track
 * vector, so a flag or mid set through a returned pointer shows in the next description built.
 * Source names are spelled in one switch, which the reverse lookup searches too, so both
 * directions agree.
 */
#include "media/participant.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "util/hex.h"

namespace parlune::service::media {

Participant::Participant(MediaStrand strand, std::string sidValue, voice::LiveKitGrant grantValue,
                         std::shared_ptr<SignalConnection> connectionValue)
    : sid(std::move(sidValue)),
      grant(std::move(grantValue)),
      connection(std::move(connectionValue)),
      requests(strand),
      subscriber(std::move(strand)) {}

// The pointer leads into the tracks vector, so adding or erasing a track can invalidate it: use it
// at once and don't hold it across a co_await. Null when no track matches.
Track* Participant::trackBySid(std::string_view trackSid) {
    const auto found = std::ranges::find_if(tracks, [&](const Track& t) { return t.info.sid() == trackSid; });
    return found == tracks.end() ? nullptr : &*found;
}

Track* Participant::trackByCid(std::string_view cid) {
    const auto found = std::ranges::find_if(tracks, [&](const Track& t) { return t.cid == cid; });
    return found == tracks.end() ? nullptr : &*found;
}

// Until a track is negotiated its mid is unset and reads as empty; the flag keeps an empty
// argument from matching it.
Track* Participant::trackByMid(std::string_view mid) {
    const auto found =
        std::ranges::find_if(tracks, [&](const Track& t) { return t.negotiated && t.info.mid() == mid; });
    return found == tracks.end() ? nullptr : &*found;
}

livekit::ParticipantInfo Participant::info(livekit::ParticipantInfo::State state) const {
    livekit::ParticipantInfo info;
    info.set_sid(sid);
    info.set_identity(grant.identity);
    info.set_name(grant.name);
    info.set_state(state);
    info.set_joined_at(joinedAt);
    // joinedAt holds whole seconds, so 1700000000 goes out as 1700000000000 and the milliseconds
    // are always zero.
    info.set_joined_at_ms(joinedAt * 1000);
    info.set_version(version);
    info.set_kind(livekit::ParticipantInfo::STANDARD);
    auto& permission = *info.mutable_permission();
    permission.set_can_subscribe(grant.canSubscribe);
    permission.set_can_publish(grant.canPublish);
    permission.set_can_publish_data(false);
    for (const auto& name : grant.canPublishSources) {
        // A granted name that sourceNamed doesn't know is left out of the list.
        if (auto source = sourceNamed(name)) permission.add_can_publish_sources(*source);
    }
    for (const auto& track : tracks) {
        if (track.published) *info.add_tracks() = track.info;
    }
    // Must come after the loop above, since it counts the tracks just added: a participant with
    // only unpublished tracks is no publisher.
    info.set_is_publisher(info.tracks_size() > 0);
    return info;
}

livekit::Room Room::info() const {
    livekit::Room room;
    room.set_sid(sid);
    room.set_name(name);
    room.set_creation_time(createdAt);
    room.set_creation_time_ms(createdAt * 1000);
    // Joins still pending are not in this list and so are not counted.
    room.set_num_participants(static_cast<std::uint32_t>(participants.size()));
    return room;
}

std::string newSid(std::string_view prefix) {
    return std::string(prefix) + util::randomHex(6);
}

std::string_view sourceName(livekit::TrackSource source) {
    switch (source) {
        case livekit::MICROPHONE:
            return "microphone";
        case livekit::CAMERA:
            return "camera";
        case livekit::SCREEN_SHARE:
            return "screen_share";
        case livekit::SCREEN_SHARE_AUDIO:
            return "screen_share_audio";
        default:
            // addTrack relies on this empty name to refuse a source it can't place.
            return {};
    }
}

std::optional<livekit::TrackSource> sourceNamed(std::string_view name) {
    for (const auto source :
         {livekit::MICROPHONE, livekit::CAMERA, livekit::SCREEN_SHARE, livekit::SCREEN_SHARE_AUDIO}) {
        if (sourceName(source) == name) return source;
    }
    return std::nullopt;
}

}  // namespace parlune::service::media
