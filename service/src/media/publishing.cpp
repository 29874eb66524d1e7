// The publisher side of a participant: its offers, the tracks it announces, mute, and speaking.
#include <algorithm>
#include <boost/json/parse.hpp>
#include <iostream>

#include "media/janus_json.h"
#include "media/media_service.h"
#include "media/sdp.h"

namespace parlune::service::media {

namespace asio = boost::asio;
namespace json = boost::json;
using namespace janus_json;

namespace {

// The first offer joins the room as a publisher whose feed id is the participant's sid; later ones
// renegotiate it.
json::object publisherRequest(const Participant& participant) {
    if (participant.publisherJoined) return {{"request", "configure"}};
    return {{"request", "joinandconfigure"},
            {"ptype", "publisher"},
            {"room", participant.room->sid},
            {"id", participant.sid},
            {"display", participant.grant.identity}};
}

}  // namespace

asio::awaitable<void> MediaService::publisherOffer(std::shared_ptr<Participant> participant,
                                                   livekit::SessionDescription offer) {
    const auto janus = participant->janus;  // kept while Janus answers, even if it is lost meanwhile
    if (participant->gone || !participant->joined || !janus) co_return;
    json::object offerJsep{{"type", "offer"}, {"sdp", offer.sdp()}};
    auto reply = co_await janus->message(participant->session, participant->publisherHandle,
                                         publisherRequest(*participant), std::move(offerJsep));
    if (participant->gone) co_return;
    const auto* jsep = reply ? objectAt(*reply, "jsep") : nullptr;
    if (jsep == nullptr || textAt(*jsep, "type") != "answer") {
        std::cerr << "[media] Janus did not answer " << participant->sid
                  << "'s offer: " << (reply ? "no answer in its reply" : reply.error().reason) << '\n';
        remove(participant, livekit::STATE_MISMATCH);
        co_return;
    }
    participant->publisherJoined = true;
    livekit::SignalResponse response;
    auto& answer = *response.mutable_answer();
    answer.set_type("answer");
    answer.set_sdp(textAt(*jsep, "sdp"));
    answer.set_id(offer.id());
    participant->connection->send(response);
    applyPublisherOffer(participant, offer.sdp());
}

// The offer says which announced tracks now send and from which m-section; a track it no longer sends was
// unpublished (the client removes the sender and renegotiates, with no message of its own).
void MediaService::applyPublisherOffer(const std::shared_ptr<Participant>& participant,
                                       const std::string& sdp) {
    const auto sections = sdp::mediaSections(sdp);
    const auto sendingSection = [&](const std::string& cid) {
        return std::ranges::find_if(
            sections, [&](const sdp::MediaSection& s) { return s.sending && s.trackId == cid; });
    };
    bool unpublished = false;
    std::erase_if(participant->tracks, [&](Track& track) {
        const auto section = sendingSection(track.cid);
        if (section != sections.end()) {
            track.negotiated = true;
            track.info.set_mid(section->mid);
            return false;
        }
        if (!track.negotiated) return false;  // announced, not yet in an offer
        unpublished = unpublished || track.published;
        return true;
    });
    // Janus renegotiates the subscribers of what went away by itself.
    if (unpublished) announce(participant);
    if (participant->publisherUp) publishNegotiatedTracks(participant);
}

void MediaService::publishNegotiatedTracks(const std::shared_ptr<Participant>& participant) {
    bool any = false;
    for (auto& track : participant->tracks) {
        if (track.negotiated && !track.published) track.published = any = true;
    }
    if (!any) return;
    announce(participant);
    for (const auto& other : participant->room->participants) {
        if (other != participant) queueSubscriptionSync(other);
    }
}

void MediaService::addTrack(const std::shared_ptr<Participant>& participant,
                            const livekit::AddTrackRequest& request) {
    // The client checks its permissions before it asks; a request past them gets no answer, as from LiveKit.
    if (!participant->grant.mayPublish(sourceName(request.source())) ||
        sourceName(request.source()).empty()) {
        std::cerr << "[media] " << participant->sid << " may not publish "
                  << livekit::TrackSource_Name(request.source()) << '\n';
        return;
    }
    if (request.cid().empty() || participant->trackByCid(request.cid()) != nullptr ||
        participant->tracks.size() >= options_.maxTracksPerParticipant) {
        std::cerr << "[media] refused a track of " << participant->sid
                  << ": no cid, a repeated one, or too many\n";
        return;
    }
    Track track;
    track.cid = request.cid();
    auto& info = track.info;
    info.set_sid(newSid("TR_"));
    info.set_type(request.type());
    info.set_source(request.source());
    info.set_name(request.name());
    info.set_muted(request.muted());
    info.set_width(request.width());
    info.set_height(request.height());
    info.set_stereo(request.stereo());
    info.set_disable_dtx(request.disable_dtx());
    info.set_disable_red(request.disable_red());
    info.set_stream(request.stream());
    participant->tracks.push_back(track);

    livekit::SignalResponse response;
    response.mutable_track_published()->set_cid(track.cid);
    *response.mutable_track_published()->mutable_track() = info;
    participant->connection->send(response);
}

void MediaService::mute(const std::shared_ptr<Participant>& participant,
                        const livekit::MuteTrackRequest& request) {
    auto* track = participant->trackBySid(request.sid());
    if (track == nullptr || track->info.muted() == request.muted()) return;
    track->info.set_muted(request.muted());
    if (track->published) announce(participant);
}

void MediaService::trickle(const std::shared_ptr<Participant>& participant,
                           const livekit::TrickleRequest& request) {
    const bool toSubscriber = request.target() == livekit::SUBSCRIBER;
    const auto handle = toSubscriber ? participant->subscriberHandle : participant->publisherHandle;
    if (handle == 0) return;
    boost::system::error_code error;
    auto candidate = json::parse(request.candidateinit(), error);
    if (request.final() ||
        (!error && candidate.is_object() && textAt(candidate.as_object(), "candidate").empty())) {
        participant->janus->trickle(participant->session, handle, json::object{{"completed", true}});
        return;
    }
    if (error || !candidate.is_object()) return;  // not a candidate; nothing Janus could use
    // The browser's RTCIceCandidateInit is what Janus's trickle takes.
    participant->janus->trickle(participant->session, handle, std::move(candidate));
}

// Janus reports a publisher's voice activity per stream on its own handle (and copies it to every other
// publisher, which is ignored); LiveKit's speaker list is per participant, from the microphone.
void MediaService::speaking(const std::shared_ptr<Participant>& participant, const json::object& data) {
    if (textAt(data, "id") != participant->sid) return;
    const auto mid = textAt(data, "mid");
    const auto* track = participant->trackByMid(mid);
    if (track == nullptr || !track->published || track->info.source() != livekit::MICROPHONE) return;
    const bool active = textAt(data, "videoroom") == "talking";
    double level = 0;
    if (const auto* dBov = data.if_contains("audio-level-dBov-avg");
        active && dBov != nullptr && dBov->is_number()) {
        // dBov runs from 0 (loudest) to 127 (silence); LiveKit's level from 0 to 1.
        level = std::clamp(1.0 - dBov->to_number<double>() / 127.0, 0.0, 1.0);
    }
    livekit::SignalResponse response;
    auto& speaker = *response.mutable_speakers_changed()->add_speakers();
    speaker.set_sid(participant->sid);
    speaker.set_level(static_cast<float>(level));
    speaker.set_active(active);
    sendToRoom(*participant->room, response);
}

}  // namespace parlune::service::media
