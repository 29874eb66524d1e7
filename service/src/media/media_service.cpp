/*
 * Takes a client from its signalling connection into a room in Janus and out again. admit(),
 * request(), ended(), endConnections() and shutdown() post their work to the media strand, so
 * rooms_ and handles_ change there without a lock. Each participant has a queue of requests:
 * join() comes first, and dispatch() adds offers, answers and track changes behind it. join() sets
 * up a session, a handle and the Janus room, then takePlace() enters the participant in the room.
 * Leaves, refusals, closed sockets, a lost Janus and shutdown lead to remove(), which acts once
 * per participant, guarded by gone.
 */
#include "media/media_service.h"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <iostream>
#include <utility>

namespace parlune::service::media {

namespace asio = boost::asio;
namespace json = boost::json;

namespace {

// The LiveKit server release whose signalling protocol 16 this speaks.
constexpr std::string_view kServerVersion = "1.9.0";
constexpr int kProtocol = 16;

template <typename Unit>
std::int64_t sinceEpoch() {
    return std::chrono::duration_cast<Unit>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

livekit::SignalResponse leaveMessage(livekit::DisconnectReason reason, livekit::LeaveRequest::Action action) {
    livekit::SignalResponse response;
    auto& leave = *response.mutable_leave();
    leave.set_reason(reason);
    leave.set_action(action);
    // Only DISCONNECT tells the client to stay away; with RECONNECT, for one, the flag is true.
    leave.set_can_reconnect(action != livekit::LeaveRequest::DISCONNECT);
    return response;
}

// The supervisor gets the member strand_, because the parameter has been moved from by then. This
// needs strand_ declared ahead of supervisor_ in the class.
MediaService::MediaService(MediaStrand strand, std::unique_ptr<JanusLauncher> launcher, MediaOptions options,
                           std::shared_ptr<MediaPresence> presence)
    : strand_(std::move(strand)),
      options_(options),
      presence_(std::move(presence)),
      supervisor_(std::make_shared<JanusSupervisor>(strand_, std::move(launcher), options.janus)) {}

// Kept apart from the constructor because shared_from_this() works only once a shared_ptr owns the
// service. The listeners hold it weakly, since the service itself owns the supervisor that stores
// them.
void MediaService::start() {
    std::weak_ptr<MediaService> weak = shared_from_this();
    supervisor_->setListeners(
        [weak](const json::object& event) {
            if (auto live = weak.lock()) live->janusEvent(event);
        },
        [weak] {
            if (auto live = weak.lock()) live->janusLost();
        });
}

// Returns before the join has begun. The caller passes the participant to request() and ended(),
// whose posts come later and so run behind this one on the strand.
std::shared_ptr<Participant> MediaService::admit(voice::LiveKitGrant grant,
                                                 std::shared_ptr<SignalConnection> connection) {
    auto participant =
        std::make_shared<Participant>(strand_, newSid("PA_"), std::move(grant), std::move(connection));
    // The join is the first of its requests: whatever the client sends next waits for it.
    asio::post(strand_, [self = shared_from_this(), participant] {
        participant->requests.push([self, participant] { return self->join(participant); });
    });
    return participant;
}

// Asked twice: by the endpoints before a connection is accepted, and by takePlace() on the strand
// once Janus is ready. Without a presence_ a valid token is enough.
bool MediaService::admits(const voice::LiveKitGrant& grant) const {
    return !presence_ || presence_->admits(grant.room, grant.identity);
}

void MediaService::endConnections(std::string room, std::string identity) {
    asio::post(strand_, [self = shared_from_this(), room = std::move(room), identity = std::move(identity)] {
        const auto found = self->rooms_.find(room);
        if (found == self->rooms_.end()) return;
        // remove() takes each out of the list being read.
        const auto participants = found->second->participants;
        for (const auto& participant : participants) {
            if (participant->grant.identity == identity)
                self->remove(participant, livekit::PARTICIPANT_REMOVED);
        }
    });
}

void MediaService::request(const std::shared_ptr<Participant>& participant, livekit::SignalRequest request) {
    asio::post(strand_, [self = shared_from_this(), participant, request = std::move(request)]() mutable {
        self->dispatch(participant, std::move(request));
    });
}

// Gives no reason, so the connection closes without a leave message. After an earlier remove(),
// such as a leave or a replaced connection, this does nothing.
void MediaService::ended(const std::shared_ptr<Participant>& participant) {
    asio::post(strand_,
               [self = shared_from_this(), participant] { self->remove(participant, std::nullopt); });
}

void MediaService::shutdown() {
    asio::post(strand_, [self = shared_from_this()] {
        // Set before the removals, so that remove() starts no release of single sessions: the
        // supervisor's stop() below ends Janus as a whole. It also makes a join that begins later
        // refuse at once.
        self->stopping_ = true;
        for (const auto& [name, room] : std::exchange(self->rooms_, {})) {
            // Everyone goes at once: nobody is told of the others leaving first.
            for (const auto& participant : std::exchange(room->participants, {})) {
                self->remove(participant, livekit::SERVER_SHUTDOWN);
            }
        }
        self->handles_.clear();
        // Joins still waiting in ready() are in no room's list; this settles them with an error,
        // and join() then refuses them.
        self->supervisor_->stop();
    });
}

void MediaService::dispatch(const std::shared_ptr<Participant>& participant, livekit::SignalRequest request) {
    if (participant->gone) return;
    livekit::SignalResponse response;
    // Pings and leaves are handled here, past the queue, so that a join waiting up to joinTimeout
    // for Janus does not hold them up. What depends on the order of requests goes into the queue.
    switch (request.message_case()) {
        case livekit::SignalRequest::kPing:
            response.set_pong(request.ping());
            participant->connection->send(response);
            return;
        case livekit::SignalRequest::kPingReq:
            response.mutable_pong_resp()->set_last_ping_timestamp(request.ping_req().timestamp());
            response.mutable_pong_resp()->set_timestamp(sinceEpoch<std::chrono::milliseconds>());
            participant->connection->send(response);
            return;
        case livekit::SignalRequest::kLeave:
            remove(participant, std::nullopt);
            return;
        case livekit::SignalRequest::kOffer:
            participant->requests.push([self = shared_from_this(), participant, offer = request.offer()] {
                return self->publisherOffer(participant, offer);
            });
            return;
        case livekit::SignalRequest::kAnswer:
            participant->requests.push([self = shared_from_this(), participant, answer = request.answer()] {
                return self->subscriberAnswer(participant, answer);
            });
            return;
        case livekit::SignalRequest::kTrickle:
        case livekit::SignalRequest::kAddTrack:
        case livekit::SignalRequest::kMute:
            // In order behind the offers and answers before them.
            participant->requests.push([self = shared_from_this(), participant,
                                        request = std::move(request)]() -> asio::awaitable<void> {
                // Tested when its turn comes, not when it is queued: the join ahead of it may have
                // ended without a place in the room.
                if (participant->gone || !participant->joined) co_return;
                if (request.has_trickle()) self->trickle(participant, request.trickle());
                if (request.has_add_track()) self->addTrack(participant, request.add_track());
                if (request.has_mute()) self->mute(participant, request.mute());
            });
            return;
        default:
            // Subscription permissions, track settings, layers and metadata: nothing an audio room of
            // auto-subscribed participants needs.
            return;
    }
}

asio::awaitable<void> MediaService::join(std::shared_ptr<Participant> participant) {
    if (participant->gone) co_return;
    if (stopping_) {
        remove(participant, livekit::SERVER_SHUTDOWN);
        co_return;
    }
    // The deadline covers the whole start of Janus, with any restart pause before it; a Janus that
    // already runs is returned at once.
    auto janus = co_await supervisor_->ready(std::chrono::steady_clock::now() + options_.joinTimeout);
    if (participant->gone) co_return;
    if (!janus) {
        refuseJoin(participant, janus.error());
        co_return;
    }
    participant->janus = *janus;
    auto session = co_await participant->janus->createSession();
    if (!session) {
        if (!participant->gone) refuseJoin(participant, "Janus refused a session: " + session.error().reason);
        co_return;
    }
    participant->session = *session;
    auto handle = co_await participant->janus->attachVideoRoom(*session);
    if (handle) {
        participant->publisherHandle = *handle;
        handles_[*handle] = {participant, HandleRole::publisher};
    }
    if (participant->gone) co_return;  // its removal released the session
    if (!handle) {
        refuseJoin(participant, "Janus refused a handle: " + handle.error().reason);
        co_return;
    }
    if (auto room = co_await ensureJanusRoom(participant); !room) {
        if (!participant->gone) refuseJoin(participant, room.error());
        co_return;
    }
    if (participant->gone) co_return;
    takePlace(participant);
}

asio::awaitable<std::expected<void, std::string>> MediaService::ensureJanusRoom(
    const std::shared_ptr<Participant>& participant) {
    auto room = roomFor(participant->grant.room);
    participant->room = room;
    if (room->createdInJanus) co_return std::expected<void, std::string>{};
    // Keeps the room while its creation is under way. If two first joins race and the first one
    // enters and leaves before the second has its answer, remove() sees one pending join and does
    // not have the room destroyed.
    ++room->pendingJoins;
    // Not permanent, so Janus does not save the room in its configuration; private, so it is left
    // out of room listings. The publisher limit is the same number that takePlace() checks.
    json::object create{{"request", "create"},
                        {"room", room->sid},
                        {"permanent", false},
                        {"is_private", true},
                        {"publishers", options_.maxParticipantsPerRoom},
                        {"audiolevel_ext", true},
                        {"audiolevel_event", true},
                        {"audio_active_packets", options_.audioActivePackets},
                        {"audio_level_average", options_.audioLevelAverage}};
    auto created = co_await participant->janus->message(participant->session, participant->publisherHandle,
                                                        std::move(create));
    // Lowered before the outcome is read, so that a room whose creation was refused can count as
    // empty below.
    --room->pendingJoins;
    // Two first joins may race to create it; the second finds it made.
    if (created || created.error().code == kJanusRoomExists) {
        room->createdInJanus = true;
        co_return std::expected<void, std::string>{};
    }
    forgetRoomIfEmpty(room);
    co_return std::unexpected("Janus refused the room: " + created.error().reason);
}

// Has no suspension point, so it runs in one piece on the strand: no other join can take the last
// place or the same identity between the checks and the entry into the list.
void MediaService::takePlace(const std::shared_ptr<Participant>& participant) {
    // The seat may have ended while Janus was being set up; its end found no connection here to close.
    if (!admits(participant->grant)) {
        refuseJoin(participant, "its seat ended");
        return;
    }
    auto& room = *participant->room;
    // One connection per identity: a second one (a reload, another tab) takes the first one's place.
    std::shared_ptr<Participant> replaced;
    for (const auto& other : room.participants) {
        if (other->grant.identity == participant->grant.identity) replaced = other;
    }
    // A replacement passes even in a full room, because it frees the place it takes. With 50 of 50
    // places in use, a reload by one of the 50 gets in, and a new identity is refused.
    if (!replaced && room.participants.size() >= options_.maxParticipantsPerRoom) {
        refuseJoin(participant, "the room is full");
        return;
    }
    // DISCONNECT makes can_reconnect false; otherwise two open tabs could keep taking the place
    // from each other.
    if (replaced) remove(replaced, livekit::DUPLICATE_IDENTITY, livekit::LeaveRequest::DISCONNECT, false);

    // The new connection counts before the old one ends, so the seat never looks empty.
    presenceConnected(*participant);
    if (replaced) presenceDisconnected(*replaced);

    participant->joinedAt = sinceEpoch<std::chrono::seconds>();
    // remove() raises the version before it announces the departure, so that update carries a
    // higher number than this first one.
    participant->version = 1;
    // From here on dispatch()'s queued trickles, tracks and mutes take effect, and remove()
    // announces the departure to the room.
    participant->joined = true;
    room.participants.push_back(participant);

    livekit::SignalResponse response;
    auto& join = *response.mutable_join();
    *join.mutable_room() = room.info();
    *join.mutable_participant() = participant->info(livekit::ParticipantInfo::ACTIVE);
    // The list already holds the participant itself, which the join response names in its own
    // field.
    for (const auto& other : room.participants) {
        if (other != participant)
            *join.add_other_participants() = other->info(livekit::ParticipantInfo::ACTIVE);
    }
    join.set_server_version(std::string(kServerVersion));
    join.mutable_server_info()->set_edition(livekit::ServerInfo::Standard);
    join.mutable_server_info()->set_version(std::string(kServerVersion));
    join.mutable_server_info()->set_protocol(kProtocol);
    join.mutable_server_info()->set_node_id("parlune-embedded");
    // Janus cannot offer a subscriber with nothing in it yet, so the client leads with its publisher.
    join.set_subscriber_primary(false);
    // A lost connection rejoins in full: Janus's sessions are not resumed.
    join.mutable_client_configuration()->set_resume_connection(livekit::DISABLED);
    // Both are in whole seconds: 5 and 15 with the default limits.
    join.set_ping_interval(static_cast<std::int32_t>(options_.signal.pingInterval.count()));
    join.set_ping_timeout(static_cast<std::int32_t>(options_.signal.pingTimeout.count()));
    // Sent before the subscription sync is queued, so that the client has its join response ahead
    // of anything the sync leads to.
    participant->connection->send(response);

    livekit::SignalResponse update;
    *update.mutable_update()->add_participants() = participant->info(livekit::ParticipantInfo::ACTIVE);
    sendToOthers(*participant, update);
    queueSubscriptionSync(participant);
}

// The text goes to the log only; the client is told JOIN_FAILURE. Since joined is still false,
// neither the room nor the voice domain hears of the attempt.
void MediaService::refuseJoin(const std::shared_ptr<Participant>& participant, const std::string& why) {
    std::cerr << "[media] a join to " << participant->grant.room << " failed: " << why << '\n';
    remove(participant, livekit::JOIN_FAILURE);
}

void MediaService::remove(const std::shared_ptr<Participant>& participant,
                          std::optional<livekit::DisconnectReason> reason,
                          livekit::LeaveRequest::Action action, bool notifyPresence) {
    // Closing the connection below can bring ended() and thus a second call, which stops here.
    if (std::exchange(participant->gone, true)) return;
    if (participant->qualityTimer) participant->qualityTimer->cancel();
    participant->requests.clear();
    participant->subscriber.clear();
    // Wakes a coroutine that waits for the client's answer, which would otherwise wait until its
    // timeout.
    if (participant->pendingAnswer) participant->pendingAnswer->set(false);
    // The table is keyed by Janus's handle id, so finding a participant's handles means going
    // through it. Entries whose participant no longer exists lock to null and do not match.
    std::erase_if(handles_,
                  [&](const auto& entry) { return entry.second.participant.lock() == participant; });
    if (reason) {
        participant->connection->close(leaveMessage(*reason, action));
    } else {
        participant->connection->close();
    }

    auto room = participant->room;
    bool lastOut = false;
    if (participant->joined && room) {
        // Taken out before the update is sent, so it reaches only those who stay. A participant
        // that never joined skips this block, as the others were never told of it.
        std::erase(room->participants, participant);
        ++participant->version;
        livekit::SignalResponse update;
        *update.mutable_update()->add_participants() =
            participant->info(livekit::ParticipantInfo::DISCONNECTED);
        sendToRoom(*room, update);
        if (notifyPresence) presenceDisconnected(*participant);
    }
    if (room) {
        // Worked out before the room is forgotten. A join refused because its seat ended, in a
        // room just created for it, gives no participants and no pending joins, so the room is
        // destroyed; one pending join would keep it.
        lastOut = room->participants.empty() && room->pendingJoins == 0;
        forgetRoomIfEmpty(room);
    }
    // janusLost() has reset the client of those it removes, and during shutdown the supervisor
    // ends Janus, so neither case needs a release.
    if (participant->janus && participant->session != 0 && !stopping_) {
        asio::co_spawn(strand_, releaseJanus(participant, room, lastOut && room->createdInJanus),
                       asio::detached);
    }
}

// Runs detached and outlives its caller, so it takes both pointers by value; the participant keeps
// alive the client that the reference below names.
asio::awaitable<void> MediaService::releaseJanus(std::shared_ptr<Participant> participant,
                                                 std::shared_ptr<Room> room, bool destroyRoom) {
    auto& janus = *participant->janus;
    if (destroyRoom && participant->publisherHandle != 0) {
        // Its own handle still lives; a later join makes a new room with a new id, never this one.
        json::object destroy{{"request", "destroy"}, {"room", room->sid}};
        co_await janus.message(participant->session, participant->publisherHandle, std::move(destroy));
    }
    // Last, because the destroy request needs the handle, and Janus ends a session's handles along
    // with it. The outcome of that request is not looked at, so the session is released either
    // way.
    janus.destroySession(participant->session);
}

void MediaService::janusLost() {
    // The rooms go too: the next Janus knows none of them, and a createdInJanus left true would
    // make later joins skip the create request.
    for (const auto& [name, room] : std::exchange(rooms_, {})) {
        // Everyone goes at once: nobody is told of the others leaving first.
        for (const auto& participant : std::exchange(room->participants, {})) {
            participant->janus.reset();  // nothing is left to release there
            remove(participant, livekit::MEDIA_FAILURE);
        }
    }
    handles_.clear();
}

// Both the presence and its callback may be unset. The callback runs directly on the media strand,
// inside takePlace(), which goes on only when it returns.
void MediaService::presenceConnected(const Participant& participant) {
    if (presence_ && presence_->events.connected)
        presence_->events.connected(participant.grant.room, participant.grant.identity);
}

void MediaService::presenceDisconnected(const Participant& participant) {
    if (presence_ && presence_->events.disconnected)
        presence_->events.disconnected(participant.grant.room, participant.grant.identity);
}

}  // namespace parlune::service::media
