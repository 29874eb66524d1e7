#pragma once

// The media service's picture of a room and the people in it, kept on the media strand.

#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "livekit_models.pb.h"
#include "media/awaited.h"
#include "media/janus_client.h"
#include "media/task_queue.h"
#include "voice/livekit_token.h"

namespace parlune::service::media {

class SignalConnection;
struct Room;

// A track a participant announced with AddTrackRequest.
struct Track {
    std::string cid;  // the client's id for it: its MediaStreamTrack id, found again in the offer's msid
    livekit::TrackInfo info;
    bool negotiated = false;  // an answered publisher offer sends it; info.mid is set
    bool published = false;   // the room has been told; others subscribe to it
};

// One m-section of a participant's Janus subscriber, as Janus last described it.
struct SubscribedStream {
    std::string mid;
    std::string feed;     // the publishing participant's sid
    std::string feedMid;  // that publisher's m-section
    bool active = false;
};

// How the client answered a subscriber offer: Janus started with it, or the renegotiation failed.
using SubscriberAnswer = bool;

struct Participant {
    Participant(MediaStrand strand, std::string sid, voice::LiveKitGrant grant,
                std::shared_ptr<SignalConnection> connection);

    const std::string sid;
    const voice::LiveKitGrant grant;
    const std::shared_ptr<SignalConnection> connection;
    std::int64_t joinedAt = 0;  // seconds since the epoch
    std::uint32_t version = 0;  // of the ParticipantInfo others were last sent; rises with every change
    bool joined = false;        // in its room's list; others know of it
    bool gone = false;          // left or removed: every pending step stops at its next turn

    std::shared_ptr<Room> room;
    std::shared_ptr<JanusClient> janus;
    std::uint64_t session = 0;
    std::uint64_t publisherHandle = 0;
    std::uint64_t subscriberHandle = 0;
    bool subscriberJoined = false;  // its handle joined the room as a subscriber
    bool publisherJoined = false;   // its first offer went to Janus as a publisher
    bool publisherUp = false;       // Janus reported its publisher PeerConnection up (webrtcup)

    std::vector<Track> tracks;
    std::vector<SubscribedStream> streams;
    std::uint32_t lastSubscriberOfferId = 0;
    // The subscriber offer waiting for the client's answer, and its id.
    std::shared_ptr<Awaited<SubscriberAnswer>> pendingAnswer;
    bool subscriptionSyncQueued = false;

    // What the room was last told of its connection; from Janus's view of it (connection_quality.cpp).
    std::optional<livekit::ConnectionQuality> quality;
    std::chrono::steady_clock::time_point lastSlowLink{};
    std::unique_ptr<boost::asio::steady_timer> qualityTimer;

    TaskQueue requests;    // the client's requests, in the order sent
    TaskQueue subscriber;  // subscriber renegotiations, one at a time

    [[nodiscard]] Track* trackBySid(std::string_view trackSid);
    [[nodiscard]] Track* trackByCid(std::string_view cid);
    [[nodiscard]] Track* trackByMid(std::string_view mid);
    // The ParticipantInfo others see: published tracks only.
    [[nodiscard]] livekit::ParticipantInfo info(livekit::ParticipantInfo::State state) const;
};

struct Room {
    std::string name;  // the token's room: "channel:<id>" or "conversation:<id>"
    std::string sid;   // also the Janus VideoRoom's id: a new one every time the room is made
    std::int64_t createdAt = 0;
    bool createdInJanus = false;
    int pendingJoins = 0;  // joins between their first step and taking their place
    std::vector<std::shared_ptr<Participant>> participants;

    [[nodiscard]] livekit::Room info() const;
};

// "PA_", "TR_", "RM_" followed by random characters, as LiveKit names them.
std::string newSid(std::string_view prefix);

// LiveKit's names for track sources, as grants list them; empty for UNKNOWN.
std::string_view sourceName(livekit::TrackSource source);
std::optional<livekit::TrackSource> sourceNamed(std::string_view name);

}  // namespace parlune::service::media
