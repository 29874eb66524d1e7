#pragma once

// The embedded media service: LiveKit's signalling, answered over Janus's VideoRoom. Each LiveKit room
// is one VideoRoom; a participant's publisher connection is a Janus publisher whose feed id is its sid,
// and its subscriber connection one multistream Janus subscriber holding every other participant's
// published tracks. All state lives on the media strand; sockets post to it.

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "livekit_rtc.pb.h"
#include "media/janus_supervisor.h"
#include "media/media_options.h"
#include "media/media_presence.h"
#include "media/participant.h"
#include "media/signal_connection.h"

namespace parlune::service::media {

class MediaService : public std::enable_shared_from_this<MediaService> {
  public:
    MediaService(MediaStrand strand, std::unique_ptr<JanusLauncher> launcher, MediaOptions options,
                 std::shared_ptr<MediaPresence> presence);
    // Connects to the supervisor's events; once, right after construction.
    void start();

    [[nodiscard]] const MediaOptions& options() const { return options_; }

    // Whether the grant's identity may be in its room now: it holds the seat there. Any thread.
    [[nodiscard]] bool admits(const voice::LiveKitGrant& grant) const;

    // A socket whose token was verified: the participant it becomes, who joins its room in turn. Any thread.
    std::shared_ptr<Participant> admit(voice::LiveKitGrant grant,
                                       std::shared_ptr<SignalConnection> connection);
    // What the participant's socket reads, and its end. Any thread.
    void request(const std::shared_ptr<Participant>& participant, livekit::SignalRequest request);
    void ended(const std::shared_ptr<Participant>& participant);
    // Ends the identity's connections to the room that are in it when this call's turn comes on the strand,
    // which is before any step of a connection made after the call. A connection still joining is asked
    // about its seat again when it takes its place. Any thread.
    void endConnections(std::string room, std::string identity);
    // Every participant gets a leave and Janus is stopped. Any thread.
    void shutdown();

  private:
    enum class HandleRole { publisher, subscriber };
    struct HandleOwner {
        std::weak_ptr<Participant> participant;
        HandleRole role;
    };

    // Joining and leaving (media_service.cpp).
    boost::asio::awaitable<void> join(std::shared_ptr<Participant> participant);
    boost::asio::awaitable<std::expected<void, std::string>> ensureJanusRoom(
        const std::shared_ptr<Participant>& participant);
    void takePlace(const std::shared_ptr<Participant>& participant);
    // Ends a join that cannot complete: the client reads the leave as the reason its connect failed.
    void refuseJoin(const std::shared_ptr<Participant>& participant, const std::string& why);
    // Takes a participant out: the others are told, its socket closes (with a leave when `reason` is
    // given) and its Janus session ends. `notifyPresence` is false while its place passes to a new
    // connection, which reports the order itself.
    void remove(const std::shared_ptr<Participant>& participant,
                std::optional<livekit::DisconnectReason> reason,
                livekit::LeaveRequest::Action action = livekit::LeaveRequest::DISCONNECT,
                bool notifyPresence = true);
    boost::asio::awaitable<void> releaseJanus(std::shared_ptr<Participant> participant,
                                              std::shared_ptr<Room> room, bool destroyRoom);
    void janusLost();
    void dispatch(const std::shared_ptr<Participant>& participant, livekit::SignalRequest request);
    void presenceConnected(const Participant& participant);
    void presenceDisconnected(const Participant& participant);

    // The publisher side (publishing.cpp).
    boost::asio::awaitable<void> publisherOffer(std::shared_ptr<Participant> participant,
                                                livekit::SessionDescription offer);
    void applyPublisherOffer(const std::shared_ptr<Participant>& participant, const std::string& sdp);
    void addTrack(const std::shared_ptr<Participant>& participant, const livekit::AddTrackRequest& request);
    void mute(const std::shared_ptr<Participant>& participant, const livekit::MuteTrackRequest& request);
    void trickle(const std::shared_ptr<Participant>& participant, const livekit::TrickleRequest& request);
    void publishNegotiatedTracks(const std::shared_ptr<Participant>& participant);
    void speaking(const std::shared_ptr<Participant>& participant, const boost::json::object& data);

    // The subscriber side (subscribing.cpp).
    void queueSubscriptionSync(const std::shared_ptr<Participant>& participant);
    boost::asio::awaitable<void> syncSubscriptions(std::shared_ptr<Participant> participant);
    boost::asio::awaitable<void> offerToSubscriber(std::shared_ptr<Participant> participant,
                                                   boost::json::object reply);
    boost::asio::awaitable<void> subscriberAnswer(std::shared_ptr<Participant> participant,
                                                  livekit::SessionDescription answer);
    void readStreams(Participant& participant, const boost::json::object& data);

    // Janus's events (janus_events.cpp).
    void janusEvent(const boost::json::object& event);

    // Connection quality (connection_quality.cpp).
    void setQuality(const std::shared_ptr<Participant>& participant, livekit::ConnectionQuality quality);
    void slowLink(const std::shared_ptr<Participant>& participant);

    // Messages (room_messages.cpp).
    void announce(const std::shared_ptr<Participant>& participant);
    void sendToOthers(const Participant& participant, const livekit::SignalResponse& response);
    void sendToRoom(const Room& room, const livekit::SignalResponse& response);
    std::shared_ptr<Room> roomFor(const std::string& name);
    void forgetRoomIfEmpty(const std::shared_ptr<Room>& room);

    MediaStrand strand_;
    MediaOptions options_;
    std::shared_ptr<MediaPresence> presence_;
    std::shared_ptr<JanusSupervisor> supervisor_;
    std::map<std::string, std::shared_ptr<Room>, std::less<>> rooms_;
    std::unordered_map<std::uint64_t, HandleOwner> handles_;
    bool stopping_ = false;
};

// The leave a participant is sent when the service ends its connection.
livekit::SignalResponse leaveMessage(livekit::DisconnectReason reason, livekit::LeaveRequest::Action action);

}  // namespace parlune::service::media
