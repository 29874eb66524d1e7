// The subscriber side of a participant: one Janus multistream subscriber carrying every other
// participant's published tracks, renegotiated one offer at a time.
#include <algorithm>
#include <iostream>
#include <set>
#include <utility>

#include "media/janus_json.h"
#include "media/media_service.h"
#include "media/sdp.h"

namespace parlune::service::media {

namespace asio = boost::asio;
namespace json = boost::json;
using namespace janus_json;

void MediaService::queueSubscriptionSync(const std::shared_ptr<Participant>& participant) {
    if (participant->gone || !participant->grant.canSubscribe || participant->subscriptionSyncQueued) return;
    participant->subscriptionSyncQueued = true;
    participant->subscriber.push([self = shared_from_this(), participant] {
        participant->subscriptionSyncQueued = false;
        return self->syncSubscriptions(participant);
    });
}

// Subscribes the participant to every published track of the others it does not receive yet. Janus takes
// a feed only once its publisher's PeerConnection is up, which is when tracks count as published.
asio::awaitable<void> MediaService::syncSubscriptions(std::shared_ptr<Participant> participant) {
    if (participant->gone || !participant->joined) co_return;
    std::set<std::pair<std::string, std::string>> have;
    for (const auto& stream : participant->streams) {
        if (stream.active) have.emplace(stream.feed, stream.feedMid);
    }
    json::array add;
    for (const auto& other : participant->room->participants) {
        if (other == participant || !other->publisherUp) continue;
        for (const auto& track : other->tracks) {
            if (track.published && !have.contains({other->sid, track.info.mid()}))
                add.push_back(json::object{{"feed", other->sid}, {"mid", track.info.mid()}});
        }
    }
    if (add.empty()) co_return;

    auto& janus = *participant->janus;
    if (participant->subscriberHandle == 0) {
        auto handle = co_await janus.attachVideoRoom(participant->session);
        if (participant->gone) co_return;
        if (!handle) {
            std::cerr << "[media] no subscriber handle for " << participant->sid << ": "
                      << handle.error().reason << '\n';
            co_return;
        }
        participant->subscriberHandle = *handle;
        handles_[*handle] = {participant, HandleRole::subscriber};
    }
    // A handle whose first join failed (a feed that left meanwhile) is joined again, not updated.
    json::object body = participant->subscriberJoined
                            ? json::object{{"request", "update"}, {"subscribe", std::move(add)}}
                            : json::object{{"request", "join"},
                                           {"ptype", "subscriber"},
                                           {"room", participant->room->sid},
                                           {"streams", std::move(add)}};
    auto reply = co_await janus.message(participant->session, participant->subscriberHandle, std::move(body));
    if (participant->gone) co_return;
    if (!reply) {
        // Most often a feed that left between the request and Janus; what remains is asked for next time.
        std::cerr << "[media] subscribing " << participant->sid << " failed: " << reply.error().reason
                  << '\n';
        co_return;
    }
    participant->subscriberJoined = true;
    co_await offerToSubscriber(participant, std::move(*reply));
}

// Forwards a subscriber offer from Janus, solicited or not, with its streams named for livekit-client, and
// waits for the client's answer before the next one.
asio::awaitable<void> MediaService::offerToSubscriber(std::shared_ptr<Participant> participant,
                                                      json::object reply) {
    if (participant->gone) co_return;
    if (const auto* data = pluginData(reply)) readStreams(*participant, *data);
    const auto* jsep = objectAt(reply, "jsep");
    if (jsep == nullptr || textAt(*jsep, "type") != "offer") co_return;

    std::map<std::string, sdp::StreamName> names;
    livekit::SignalResponse response;
    auto& offer = *response.mutable_offer();
    for (const auto& stream : participant->streams) {
        const auto publisher = std::ranges::find_if(
            participant->room->participants, [&](const auto& other) { return other->sid == stream.feed; });
        if (publisher == participant->room->participants.end()) continue;
        const auto* track = (*publisher)->trackByMid(stream.feedMid);
        if (track == nullptr) continue;
        names[stream.mid] = {stream.feed, track->info.sid()};
        (*offer.mutable_mid_to_track_id())[stream.mid] = track->info.sid();
    }
    offer.set_type("offer");
    offer.set_sdp(sdp::renameStreams(textAt(*jsep, "sdp"), names));
    offer.set_id(++participant->lastSubscriberOfferId);
    auto answered = std::make_shared<Awaited<SubscriberAnswer>>(strand_);
    participant->pendingAnswer = answered;
    participant->connection->send(response);

    const auto outcome = co_await answered->wait(std::chrono::steady_clock::now() + options_.answerTimeout);
    if (participant->pendingAnswer == answered) participant->pendingAnswer.reset();
    if (participant->gone) co_return;
    if (!outcome) {
        // Its subscriber connection is stuck; a fresh join is the way back.
        std::cerr << "[media] " << participant->sid << " did not answer a subscriber offer in time\n";
        remove(participant, livekit::STATE_MISMATCH, livekit::LeaveRequest::RECONNECT);
    }
}

asio::awaitable<void> MediaService::subscriberAnswer(std::shared_ptr<Participant> participant,
                                                     livekit::SessionDescription answer) {
    const auto pending = participant->pendingAnswer;
    // An answer to an offer that was superseded or never made is dropped. Clients that do not echo offer
    // ids (the native SDKs answer with id 0) answer the one offer in flight: offers go out one at a time.
    const bool current = answer.id() == 0 || answer.id() == participant->lastSubscriberOfferId;
    if (participant->gone || !pending || !current) co_return;
    json::object start{{"request", "start"}};
    json::object answerJsep{{"type", "answer"}, {"sdp", answer.sdp()}};
    auto started = co_await participant->janus->message(participant->session, participant->subscriberHandle,
                                                        std::move(start), std::move(answerJsep));
    if (!started) {
        std::cerr << "[media] Janus refused " << participant->sid << "'s answer: " << started.error().reason
                  << '\n';
    }
    pending->set(started.has_value());
}

void MediaService::readStreams(Participant& participant, const json::object& data) {
    const auto* streams = data.if_contains("streams");
    if (streams == nullptr || !streams->is_array()) return;
    participant.streams.clear();
    for (const auto& value : streams->get_array()) {
        const auto* stream = value.if_object();
        if (stream == nullptr) continue;
        const auto* active = stream->if_contains("active");
        participant.streams.push_back({textAt(*stream, "mid"), textAt(*stream, "feed_id"),
                                       textAt(*stream, "feed_mid"),
                                       active == nullptr || (active->is_bool() && active->get_bool())});
    }
}

}  // namespace parlune::service::media
