// The embedded media service's signalling, end to end over its WebSocket, with a fake Janus behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "media/media_domain.h"
#include "media/media_presence.h"
#include "media_fake_janus.h"
#include "media_signal_client.h"
#include "test_server.h"
#include "voice/livekit_token.h"

namespace {

using namespace parlune::service;
using namespace std::chrono_literals;
using testkit::SignalTestClient;
using Kind = livekit::SignalResponse::MessageCase;

// The expected presence entries spell this value out, as in "+11@channel:7", so both change
// together.
constexpr std::string_view kRoom = "channel:7";

// A data-channel-only offer, as livekit-client's first one, and one whose audio m-section sends `cid`.
std::string offerSdp(const std::string& cid = {}, const std::string& direction = "sendonly") {
    std::string sdp =
        "v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:0\r\n";
    // The audio section gets mid 1 because the data channel section already holds mid 0. The
    // second word of the msid is the cid, the same one that addTrack() names, which ties the
    // section to the announced track.
    if (!cid.empty())
        sdp +=
            "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:1\r\na=" + direction + "\r\na=msid:s " + cid + "\r\n";
    return sdp;
}

// The id comes back in the answer, which lets a test tell the answers to successive offers apart.
livekit::SignalRequest offer(const std::string& sdp, std::uint32_t id) {
    livekit::SignalRequest request;
    request.mutable_offer()->set_type("offer");
    request.mutable_offer()->set_sdp(sdp);
    request.mutable_offer()->set_id(id);
    return request;
}

// The type stays AUDIO whatever the source, so a test can vary the source alone against what the
// grant allows.
livekit::SignalRequest addTrack(const std::string& cid, livekit::TrackSource source = livekit::MICROPHONE) {
    livekit::SignalRequest request;
    request.mutable_add_track()->set_cid(cid);
    request.mutable_add_track()->set_name("microphone");
    request.mutable_add_track()->set_type(livekit::AUDIO);
    request.mutable_add_track()->set_source(source);
    return request;
}

// Runs a whole service per test, with a fake Janus in place of the real one, and records presence
// events as strings. Tests act as clients through join() and publishMicrophone(), and as Janus
// through fake_. Whatever the service does on its own side is asynchronous to the test, so tests
// wait for a message, do a ping round trip or poll the fake's counters before they check.
class MediaSignalling : public ::testing::Test {
  protected:
    // Tests that need other options call start() again, which replaces this server before anyone
    // has joined.
    void SetUp() override { start({}); }
    // The server goes first: its media service reports presence into this fixture as it stops.
    void TearDown() override { server_.reset(); }

    void start(media::MediaOptions options) {
        // The old server has to stop before its replacement is built, and pointers into it, fake_
        // among them, are not to be used in between.
        server_.reset();
        // A short pause lets Janus come back well within the two seconds that the restart test
        // polls for. The answer timeout stays below the client's default wait of five seconds.
        options.janus.firstRestartPause = 20ms;
        options.answerTimeout = 3s;
        media::MediaDomainOptions domain{options, [this](media::MediaStrand strand) {
                                             // Nothing else in the fixture assigns fake_, so it is
                                             // the launcher that fills it in. It can be used
                                             // before anyone joins: the refusal test reads a
                                             // launch count of 0 through it.
                                             return testkit::FakeJanus::launcher(std::move(strand), fake_);
                                         }};
        // The second setup looks up MediaPresence among the services, so it has to stay behind the
        // media domain in this list.
        server_ = std::make_unique<testkit::TestServer>(std::vector<app::DomainSetup>{
            media::domainWith(std::move(domain)), [this](app::AppContext& context) {
                auto presence = context.services.find<media::MediaPresence>();
                // The callbacks come from the running service while the test thread reads the
                // list, hence the lock. An arrival of 11 is stored as "+11@channel:7", a departure
                // with a minus.
                presence->events.connected = [this](const std::string& room, const std::string& identity) {
                    const std::scoped_lock lock(mutex_);
                    presence_.push_back("+" + identity + "@" + room);
                };
                presence->events.disconnected = [this](const std::string& room, const std::string& identity) {
                    const std::scoped_lock lock(mutex_);
                    presence_.push_back("-" + identity + "@" + room);
                };
            }});
    }

    voice::LiveKitGrant grant(const std::string& identity,
                              std::vector<std::string> sources = {"microphone"}) {
        voice::LiveKitGrant grant;
        grant.identity = identity;
        grant.name = "User " + identity;
        grant.room = std::string(kRoom);
        // An empty source list makes a listen-only grant. This has to be read before the list is
        // moved away below.
        grant.canPublish = !sources.empty();
        grant.canSubscribe = true;
        grant.canPublishSources = std::move(sources);
        return grant;
    }

    // Signs with the key and secret of the running server, so a token has to be minted after the
    // start() whose server it is meant for.
    std::string token(const voice::LiveKitGrant& grant, std::chrono::seconds lifetime = 1h) {
        const auto& config = server_->app().config();
        return voice::mintLiveKitToken(grant, {config.livekitKey, config.livekitSecret},
                                       std::chrono::system_clock::now(), lifetime);
    }

    // The query is left open at its end, so a test can append further parameters such as a
    // reconnect flag. The protocol number is the one the join response is expected to report.
    std::string target(const std::string& token) {
        return "/media/rtc?access_token=" + token + "&protocol=16&sdk=js";
    }

    // Connects and reads the join response.
    std::unique_ptr<SignalTestClient> join(const voice::LiveKitGrant& grant,
                                           livekit::JoinResponse* response = nullptr) {
        // Problems are recorded with ADD_FAILURE and a null result, since the ASSERT macros need a
        // function returning void. Callers therefore assert on the pointer before using it.
        auto client = SignalTestClient::open(server_->port(), target(token(grant)));
        if (!client) {
            ADD_FAILURE() << "refused with " << client.error().status << ": " << client.error().body;
            return nullptr;
        }
        // Taken with next(), so a join response that is not the very first message counts as a
        // failure.
        auto first = (*client)->next();
        if (!first || !first->has_join()) {
            ADD_FAILURE() << "no join response for " << grant.identity;
            return nullptr;
        }
        if (response != nullptr) *response = first->join();
        return std::move(*client);
    }

    // Publishes a microphone the way livekit-client does: data channels first, then AddTrack and an offer
    // sending it. Answers the track's sid.
    std::string publishMicrophone(SignalTestClient& client, const std::string& cid) {
        // Uses offer ids 1 and 2, so a test that goes on negotiating continues with 3. Each step
        // waits for its reply before the next is sent, and unrelated messages stay queued in the
        // client. Without a published track the result is an empty sid, which fails the caller's
        // check for the "TR_" prefix.
        client.send(offer(offerSdp(), 1));
        auto answer = client.nextOf(Kind::kAnswer);
        EXPECT_TRUE(answer && answer->answer().id() == 1);
        client.send(addTrack(cid));
        auto published = client.nextOf(Kind::kTrackPublished);
        EXPECT_TRUE(published && published->track_published().cid() == cid);
        client.send(offer(offerSdp(cid), 2));
        answer = client.nextOf(Kind::kAnswer);
        EXPECT_TRUE(answer && answer->answer().id() == 2);
        return published ? published->track_published().track().sid() : std::string();
    }

    // The same sid serves as the publisher's feed id at Janus, which is why tests pass it to the
    // fake's publisher events.
    std::string sidOf(const livekit::JoinResponse& join) { return join.participant().sid(); }

    // Returns a copy made under the lock, so the caller can compare it while the service goes on
    // reporting.
    std::vector<std::string> presence() {
        const std::scoped_lock lock(mutex_);
        return presence_;
    }

    testkit::FakeJanus* fake_ = nullptr;  // owned by the server's media service
    // Members are destroyed in reverse order, so the mutex and the list below would go before the
    // server that still reports into them. TearDown() resets it early for that reason.
    std::unique_ptr<testkit::TestServer> server_;
    std::mutex mutex_;
    std::vector<std::string> presence_;
};

// The newcomer learns of those present from its join response, and those present learn of the
// newcomer from an update. Both directions are checked here with two participants.
TEST_F(MediaSignalling, JoinAnswersWhatLivekitClientNeedsAndTellsTheOthers) {
    livekit::JoinResponse first;
    auto alice = join(grant("11"), &first);
    ASSERT_TRUE(alice);
    EXPECT_EQ(first.room().name(), kRoom);
    EXPECT_TRUE(first.participant().sid().starts_with("PA_"));
    EXPECT_EQ(first.participant().identity(), "11");
    EXPECT_EQ(first.participant().name(), "User 11");
    EXPECT_TRUE(first.participant().permission().can_publish());
    ASSERT_EQ(first.participant().permission().can_publish_sources_size(), 1);
    EXPECT_EQ(first.participant().permission().can_publish_sources(0), livekit::MICROPHONE);
    // With this false, the client's own publishing connection is the primary one, which fits the
    // client making the first offer in these tests.
    EXPECT_FALSE(first.subscriber_primary());
    EXPECT_EQ(first.server_info().protocol(), 16);
    EXPECT_FALSE(first.server_info().version().empty());
    EXPECT_EQ(first.client_configuration().resume_connection(), livekit::DISABLED);
    EXPECT_EQ(first.ping_interval(), 5);
    EXPECT_EQ(first.ping_timeout(), 15);
    EXPECT_EQ(first.other_participants_size(), 0);

    livekit::JoinResponse second;
    auto bob = join(grant("12"), &second);
    ASSERT_TRUE(bob);
    ASSERT_EQ(second.other_participants_size(), 1);
    EXPECT_EQ(second.other_participants(0).identity(), "11");
    // An equal room sid shows that both are in one room instance and not in two that share a name.
    EXPECT_EQ(second.room().sid(), first.room().sid());
    auto update = alice->nextOf(Kind::kUpdate);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->update().participants(0).identity(), "12");
    EXPECT_EQ(update->update().participants(0).state(), livekit::ParticipantInfo::ACTIVE);
    // Nothing waits for these entries: both have to be recorded by the time alice has seen the
    // update about bob.
    EXPECT_EQ(presence(), (std::vector<std::string>{"+11@channel:7", "+12@channel:7"}));
    EXPECT_EQ(fake_->count("message", "create"), 1U);  // one VideoRoom for the room

    // Both ping forms are answered.
    livekit::SignalRequest ping;
    ping.set_ping(1234);
    alice->send(ping);
    auto pong = alice->nextOf(Kind::kPong);
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->pong(), 1234);
    // Both ping forms belong to one oneof, so setting this one clears the plain ping and the
    // request carries a single message.
    ping.mutable_ping_req()->set_timestamp(5678);
    alice->send(ping);
    auto pongResp = alice->nextOf(Kind::kPongResp);
    ASSERT_TRUE(pongResp);
    EXPECT_EQ(pongResp->pong_resp().last_ping_timestamp(), 5678);
}

// Follows a track from the publisher's offer to the subscriber's answer. The service must hold
// back both the announcement and the subscription until Janus reports the publisher's connection
// as up.
TEST_F(MediaSignalling, OthersSubscribeOnlyOnceThePublisherIsUpWithStreamsNamedForTheClient) {
    livekit::JoinResponse aliceJoin;
    auto alice = join(grant("11"), &aliceJoin);
    auto bob = join(grant("12"));
    ASSERT_TRUE(alice && bob);
    const auto trackSid = publishMicrophone(*alice, "mic-cid");
    ASSERT_TRUE(trackSid.starts_with("TR_"));
    // Janus's answer went back unchanged, and the publisher joined with its sid as the feed id.
    const auto published = fake_->received();
    const auto joinAndConfigure =
        std::ranges::find_if(published, [](const auto& r) { return r.request == "joinandconfigure"; });
    ASSERT_NE(joinAndConfigure, published.end());
    EXPECT_EQ(joinAndConfigure->body.at("id").as_string(), sidOf(aliceJoin));

    // Not yet: Janus would refuse a feed whose PeerConnection is not up.
    livekit::SignalRequest ping;
    // A round trip on bob's socket takes the place of a sleep: his pong shows the service is
    // responsive, and by then no subscription may have been requested.
    ping.set_ping(1);
    bob->send(ping);
    ASSERT_TRUE(bob->nextOf(Kind::kPong));
    EXPECT_EQ(fake_->count("message", "join"), 0U);

    fake_->publisherUp(sidOf(aliceJoin));
    // Bob joined after alice, so the first update he gets has to be the one that brings her track.
    // An earlier one without it would be returned here and fail the size check.
    auto update = bob->nextOf(Kind::kUpdate);
    ASSERT_TRUE(update);
    ASSERT_EQ(update->update().participants(0).tracks_size(), 1);
    const auto& track = update->update().participants(0).tracks(0);
    EXPECT_EQ(track.sid(), trackSid);
    EXPECT_EQ(track.source(), livekit::MICROPHONE);
    // The mid of the audio section in the publisher's own offer.
    EXPECT_EQ(track.mid(), "1");

    auto subscriberOffer = bob->nextOf(Kind::kOffer);
    ASSERT_TRUE(subscriberOffer);
    const auto& sdp = subscriberOffer->offer().sdp();
    // For participant PA_x and track TR_y this gives "PA_x|TR_y TR_y": a stream id holding both
    // sids, then the track id. livekit-client splits the stream id at the bar to find the
    // participant. The name has to appear in the msid line and in the ssrc line, with no trace of
    // janus0 left.
    const auto expectedMsid = sidOf(aliceJoin) + "|" + trackSid + " " + trackSid;
    EXPECT_NE(sdp.find("a=msid:" + expectedMsid + "\r\n"), std::string::npos) << sdp;
    EXPECT_NE(sdp.find("a=ssrc:1000 msid:" + expectedMsid + "\r\n"), std::string::npos) << sdp;
    EXPECT_EQ(sdp.find("janus0"), std::string::npos) << sdp;
    // The subscriber's connection numbers its sections itself, so the track that alice sends as
    // mid 1 is mid 0 for bob.
    EXPECT_EQ(subscriberOffer->offer().mid_to_track_id().at("0"), trackSid);
    EXPECT_GT(subscriberOffer->offer().id(), 0U);

    livekit::SignalRequest answer;
    answer.mutable_answer()->set_type("answer");
    answer.mutable_answer()->set_sdp("v=0\r\nsubscriber answer\r\n");
    // The answer repeats the id of the offer it belongs to.
    answer.mutable_answer()->set_id(subscriberOffer->offer().id());
    bob->send(answer);
    bob->send(ping);
    ASSERT_TRUE(bob->nextOf(Kind::kPong));
    // The pong does not show that the start request has reached Janus, so this polls for up to a
    // second, 50 times 20 ms.
    for (int i = 0; i < 50 && fake_->count("message", "start") == 0; ++i) std::this_thread::sleep_for(20ms);
    const auto received = fake_->received();
    const auto start = std::ranges::find_if(received, [](const auto& r) { return r.request == "start"; });
    ASSERT_NE(start, received.end());
    EXPECT_EQ(start->jsepSdp, "v=0\r\nsubscriber answer\r\n");

    // A participant who joins later subscribes at once to what is already published.
    auto carol = join(grant("13"));
    ASSERT_TRUE(carol);
    auto carolOffer = carol->nextOf(Kind::kOffer);
    ASSERT_TRUE(carolOffer);
    EXPECT_EQ(carolOffer->offer().mid_to_track_id().at("0"), trackSid);
}

// One published microphone goes through mute, speech and unpublishing. Bob's view of alice must
// carry a higher version after each change to her track.
TEST_F(MediaSignalling, MuteUnpublishAndSpeakingReachTheOthersWithRisingVersions) {
    livekit::JoinResponse aliceJoin;
    auto alice = join(grant("11"), &aliceJoin);
    auto bob = join(grant("12"));
    ASSERT_TRUE(alice && bob);
    const auto trackSid = publishMicrophone(*alice, "mic-cid");
    fake_->publisherUp(sidOf(aliceJoin));
    auto published = bob->nextOf(Kind::kUpdate);
    ASSERT_TRUE(published);
    // The baseline for the comparisons below, moved forward after the mute so that each step is
    // checked against the one before it.
    auto version = published->update().participants(0).version();

    livekit::SignalRequest mute;
    mute.mutable_mute()->set_sid(trackSid);
    mute.mutable_mute()->set_muted(true);
    alice->send(mute);
    auto muted = bob->nextOf(Kind::kUpdate);
    ASSERT_TRUE(muted);
    EXPECT_TRUE(muted->update().participants(0).tracks(0).muted());
    EXPECT_GT(muted->update().participants(0).version(), version);
    version = muted->update().participants(0).version();

    fake_->talking(sidOf(aliceJoin), "1", true, 20);
    // The speaker is told as well as the listener.
    for (auto* client : {alice.get(), bob.get()}) {
        auto speakers = client->nextOf(Kind::kSpeakersChanged);
        ASSERT_TRUE(speakers);
        ASSERT_EQ(speakers->speakers_changed().speakers_size(), 1);
        EXPECT_EQ(speakers->speakers_changed().speakers(0).sid(), sidOf(aliceJoin));
        EXPECT_TRUE(speakers->speakers_changed().speakers(0).active());
        // The fake reports 20 on a scale where 0 is loudest and 127 is silence, so the expected
        // level is 1 - 20/127, about 0.843.
        EXPECT_NEAR(speakers->speakers_changed().speakers(0).level(), 1.0 - 20.0 / 127.0, 1e-4);
    }
    // Only the microphone's stream speaks for its participant.
    fake_->talking(sidOf(aliceJoin), "0", true, 20);

    // Unpublishing sends no message: the next offer no longer sends the track.
    alice->send(offer(offerSdp("mic-cid", "inactive"), 3));
    ASSERT_TRUE(alice->nextOf(Kind::kAnswer));
    auto unpublished = bob->nextOf(Kind::kUpdate);
    ASSERT_TRUE(unpublished);
    EXPECT_EQ(unpublished->update().participants(0).tracks_size(), 0);
    EXPECT_GT(unpublished->update().participants(0).version(), version);
    // Bob heard one speaker event: the one of the data stream was dropped.
    livekit::SignalRequest ping;
    ping.set_ping(1);
    bob->send(ping);
    ASSERT_TRUE(bob->nextOf(Kind::kPong));
    // The client looks through its queue first, so a second speaker event passed over earlier
    // would be found too. Running into the timeout ends bob's reading for good, so this has to
    // stay the last read on him.
    EXPECT_FALSE(bob->nextOf(Kind::kSpeakersChanged, 200ms));
}

// Quality messages are taken strictly in order, so the sequence excellent, poor, excellent, lost
// is checked along with each value.
TEST_F(MediaSignalling, ConnectionQualityFollowsWhatJanusReports) {
    media::MediaOptions options;
    // Short enough for the return to excellent to arrive within the client's default wait.
    options.poorQualityHold = 300ms;
    start(options);
    livekit::JoinResponse aliceJoin;
    auto alice = join(grant("11"), &aliceJoin);
    auto bob = join(grant("12"));
    ASSERT_TRUE(alice && bob);
    // A data channel offer is enough here: quality belongs to the publisher's connection, and no
    // track is needed.
    alice->send(offer(offerSdp(), 1));
    ASSERT_TRUE(alice->nextOf(Kind::kAnswer));
    const auto expectQuality = [&](livekit::ConnectionQuality quality) {
        // The participant concerned and the others in the room get the same report, named by
        // alice's sid.
        for (auto* client : {alice.get(), bob.get()}) {
            auto update = client->nextOf(Kind::kConnectionQuality);
            ASSERT_TRUE(update) << livekit::ConnectionQuality_Name(quality);
            EXPECT_EQ(update->connection_quality().updates(0).participant_sid(), sidOf(aliceJoin));
            EXPECT_EQ(update->connection_quality().updates(0).quality(), quality);
        }
    };
    fake_->publisherUp(sidOf(aliceJoin));
    expectQuality(livekit::EXCELLENT);
    fake_->publisherEvent(sidOf(aliceJoin), "slowlink");
    fake_->publisherEvent(sidOf(aliceJoin), "slowlink");  // one change, one update
    expectQuality(livekit::POOR);
    // Had the second slowlink caused an update of its own, another poor report would be read here
    // and the check would fail.
    expectQuality(livekit::EXCELLENT);  // after a quiet while
    fake_->publisherEvent(sidOf(aliceJoin), "hangup");
    expectQuality(livekit::LOST);
}

// Covers three ways out of a room: being replaced by the same identity, sending a leave, and a
// socket that just closes.
TEST_F(MediaSignalling, LeavingOrBeingReplacedTellsTheRoomAndEndsTheJanusSession) {
    livekit::JoinResponse aliceJoin;
    auto alice = join(grant("11"), &aliceJoin);
    auto bob = join(grant("12"));
    ASSERT_TRUE(alice && bob);
    // Shows that bob's arrival has reached alice before the second connection of her identity
    // begins.
    ASSERT_TRUE(alice->nextOf(Kind::kUpdate));

    // The same identity again (a reload): the first connection is told why and closed, the room sees the
    // old participant go before the new one comes.
    livekit::JoinResponse againJoin;
    auto again = join(grant("11"), &againJoin);
    ASSERT_TRUE(again);
    auto replaced = alice->nextOf(Kind::kLeave);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->leave().reason(), livekit::DUPLICATE_IDENTITY);
    EXPECT_EQ(replaced->leave().action(), livekit::LeaveRequest::DISCONNECT);
    EXPECT_EQ(alice->closeCode(), 1000);
    // Both updates concern identity 11, so the sids are what tells the old participant from the
    // new one.
    auto gone = bob->nextOf(Kind::kUpdate);
    auto came = bob->nextOf(Kind::kUpdate);
    ASSERT_TRUE(gone && came);
    EXPECT_EQ(gone->update().participants(0).sid(), sidOf(aliceJoin));
    EXPECT_EQ(gone->update().participants(0).state(), livekit::ParticipantInfo::DISCONNECTED);
    EXPECT_EQ(came->update().participants(0).sid(), sidOf(againJoin));
    // Just bob: the replaced participant is not listed to its successor.
    EXPECT_EQ(againJoin.other_participants_size(), 1);

    livekit::SignalRequest leave;
    leave.mutable_leave()->set_reason(livekit::CLIENT_INITIATED);
    bob->send(leave);
    EXPECT_EQ(bob->closeCode(), 1000);
    // This connection came after bob's, so his departure is the first update it can see.
    auto left = again->nextOf(Kind::kUpdate);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->update().participants(0).identity(), "12");
    EXPECT_EQ(left->update().participants(0).state(), livekit::ParticipantInfo::DISCONNECTED);

    // The last one out: its socket simply closes; the VideoRoom goes with it.
    again.reset();
    // Three connections had a Janus session each, alice's old and new one and bob's, so three
    // destroys are due. The wait is bounded at two seconds. The plain count covers sessions, while
    // the count of "message" requests covers the VideoRoom, which has to be destroyed just once.
    for (int i = 0; i < 100 && fake_->count("destroy") < 3; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fake_->count("message", "destroy"), 1U);
    EXPECT_EQ(fake_->count("destroy"), 3U);  // every participant's Janus session
    // Presence runs in the opposite order from the room's updates on a replacement: the new
    // connection of 11 is reported before the old one is gone. A listener that keeps a set of
    // identities would have to allow for that overlap.
    EXPECT_EQ(presence(), (std::vector<std::string>{"+11@channel:7", "+12@channel:7", "+11@channel:7",
                                                    "-11@channel:7", "-12@channel:7", "-11@channel:7"}));
}

// Each case is refused with an HTTP status instead of an upgrade, and the validate route has to
// give the same status for the same credentials.
TEST_F(MediaSignalling, RefusalsBeforeTheUpgrade) {
    auto good = grant("11");
    auto otherKey = token(good);
    otherKey.back() = otherKey.back() == 'A' ? 'B' : 'A';
    const auto& config = server_->app().config();
    // Signed with the right secret, so the unknown key name is all that is wrong with it.
    const auto wrongIssuer = voice::mintLiveKitToken(good, {"someone-else", config.livekitSecret},
                                                     std::chrono::system_clock::now(), 1h);
    auto roomless = good;
    roomless.room.clear();
    // Minted as if two hours ago with a lifetime of one hour, so it ran out an hour ago.
    const auto expired = voice::mintLiveKitToken(good, {config.livekitKey, config.livekitSecret},
                                                 std::chrono::system_clock::now() - 2h, 1h);
    struct Case {
        std::string name;
        std::string target;
        unsigned status;
    };
    const std::vector<Case> cases{
        {"no token", "/media/rtc?protocol=16", 401},
        {"bad signature", target(otherKey), 401},
        {"another key's token", target(wrongIssuer), 401},
        {"expired", target(expired), 401},
        {"a grant naming no room", target(token(roomless)), 401},
        {"not a token", target("garbage"), 401},
        {"single peer connection path", "/media/rtc/v1?access_token=" + token(good), 404},
    };
    for (const auto& c : cases) {
        auto client = SignalTestClient::open(server_->port(), c.target);
        ASSERT_FALSE(client) << c.name;
        EXPECT_EQ(client.error().status, c.status) << c.name;
        // livekit-client then asks the validate route, and shows its text.
        const auto validate = c.target.starts_with("/media/rtc/v1")
                                  ? "/media/rtc/v1/validate?access_token=" + token(good)
                                  : "/media/rtc/validate" + c.target.substr(c.target.find('?'));
        // The query moves over unchanged: "/media/rtc?protocol=16" is asked again as
        // "/media/rtc/validate?protocol=16". The v1 path has a validate route of its own and is
        // expected to be missing there too.
        const auto answer = server_->request(boost::beast::http::verb::get, validate);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_FALSE(answer.body.empty()) << c.name;
    }
    // The counterpart to the cases above: with a good token the same route answers 200, so the
    // refusals were due to the tokens.
    EXPECT_EQ(
        server_->request(boost::beast::http::verb::get, "/media/rtc/validate?access_token=" + token(good))
            .status,
        200U);
    EXPECT_EQ(fake_->launches(), 0);  // nothing refused started Janus
}

// Here the token is good and the upgrade succeeds, so the service has to refuse with a leave
// message or a close code instead of an HTTP status.
TEST_F(MediaSignalling, RefusalsAfterTheUpgrade) {
    // A resume attempt is told to join afresh.
    auto resumed =
        SignalTestClient::open(server_->port(), target(token(grant("11"))) + "&reconnect=1&sid=PA_x");
    ASSERT_TRUE(resumed);
    auto leave = (*resumed)->next();
    ASSERT_TRUE(leave && leave->has_leave());
    EXPECT_EQ(leave->leave().action(), livekit::LeaveRequest::RECONNECT);
    EXPECT_EQ((*resumed)->closeCode(), 1000);

    // More than a message may hold closes the connection.
    auto alice = join(grant("11"));
    ASSERT_TRUE(alice);
    // The SDP alone is 102400 bytes.
    alice->send(offer(std::string(100 * 1024, 'x'), 1));
    // Closed with 1009 (too big); the rest of the message may still be arriving when the service closes,
    // and then the reset can overtake the close frame.
    const auto tooBig = alice->closeCode();
    ASSERT_TRUE(tooBig);
    // The client reports 0 when no close frame arrived, which is the case of the overtaking reset.
    EXPECT_TRUE(*tooBig == 1009 || *tooBig == 0) << *tooBig;

    // Not LiveKit's protocol.
    auto bob = join(grant("12"));
    ASSERT_TRUE(bob);
    // Goes out as a text frame, whereas signalling requests are binary protobuf. Close code 1007
    // stands for payload data that does not fit the message type.
    bob->sendBytes("hello", false);
    EXPECT_EQ(bob->closeCode(), 1007);
}

// A refused AddTrack gets no reply of its own, so the test proves the absence of a track by the
// order of messages and by the lack of subscriptions.
TEST_F(MediaSignalling, TracksBeyondTheGrantAreNeverPublished) {
    struct Case {
        std::string name;
        std::vector<std::string> sources;
        livekit::TrackSource asked;
    };
    const std::vector<Case> cases{
        {"listen-only", {}, livekit::MICROPHONE},
        {"microphone only, asks for the camera", {"microphone"}, livekit::CAMERA},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Gives identities 20 and 21, so the second case cannot replace the participant of the
        // first.
        auto listener = grant(std::to_string(20 + n++), c.sources);
        livekit::JoinResponse joined;
        auto client = join(listener, &joined);
        ASSERT_TRUE(client) << c.name;
        EXPECT_EQ(joined.participant().permission().can_publish(), !c.sources.empty()) << c.name;
        // Its data channels connect all the same.
        client->send(offer(offerSdp(), 1));
        ASSERT_TRUE(client->nextOf(Kind::kAnswer)) << c.name;
        client->send(addTrack("cid", c.asked));
        // Sent anyway, the track is not announced: the answer to the next offer comes first and alone.
        client->send(offer(offerSdp("cid"), 2));
        // Read with next() and not nextOf(), since nextOf() would silently step over a track
        // announcement sent before the answer.
        auto next = client->next();
        ASSERT_TRUE(next) << c.name;
        EXPECT_TRUE(next->has_answer()) << c.name;
        // Reports the connection as up, the event that makes a published track visible to others,
        // so a track wrongly accepted would not stay hidden merely for want of it.
        fake_->publisherUp(joined.participant().sid());
    }
    auto observer = join(grant("30"));
    ASSERT_TRUE(observer);
    livekit::SignalRequest ping;
    // The pong is a point to synchronise on after the observer's join, before the subscriptions
    // are counted.
    ping.set_ping(1);
    observer->send(ping);
    ASSERT_TRUE(observer->nextOf(Kind::kPong));
    EXPECT_EQ(fake_->count("message", "join"), 0U);  // nobody subscribes to anything
}

// The limit is applied after the upgrade, so the one turned away has an open socket and learns the
// reason from a leave message.
TEST_F(MediaSignalling, ARoomHoldsItsLimit) {
    media::MediaOptions options;
    options.maxParticipantsPerRoom = 1;
    start(options);
    auto alice = join(grant("11"));
    ASSERT_TRUE(alice);
    auto bob = SignalTestClient::open(server_->port(), target(token(grant("12"))));
    ASSERT_TRUE(bob);
    // The leave has to be the first message: a join response before it would mean bob had been let
    // in.
    auto refused = (*bob)->next();
    ASSERT_TRUE(refused && refused->has_leave());
    EXPECT_EQ(refused->leave().reason(), livekit::JOIN_FAILURE);
    EXPECT_EQ((*bob)->closeCode(), 1000);
    // The one inside is untouched, and a new connection of theirs still replaces the old.
    EXPECT_TRUE(join(grant("11")));
}

// Two clients differ only in whether they ping, which shows that the silence is what gets one of
// them dropped.
TEST_F(MediaSignalling, AClientThatStopsPingingIsDropped) {
    media::MediaOptions options;
    options.signal.pingInterval = 1s;
    options.signal.pingTimeout = 2s;
    start(options);
    livekit::JoinResponse joined;
    auto quiet = join(grant("11"), &joined);
    auto pinging = join(grant("12"));
    ASSERT_TRUE(quiet && pinging);
    // The configured two seconds are also what the client is told.
    EXPECT_EQ(joined.ping_timeout(), 2);
    livekit::SignalRequest ping;
    ping.set_ping(1);
    // Six rounds of 500 ms make three seconds, longer than the timeout of two. The pinging client
    // sends twice per interval of one second, and the quiet one sends nothing.
    for (int i = 0; i < 6; ++i) {
        pinging->send(ping);
        std::this_thread::sleep_for(500ms);
    }
    // Only the fact of closing is checked, because without a close frame the code is 0.
    EXPECT_TRUE(quiet->closeCode(1s));  // dropped without a close handshake: the client went quiet
    auto gone = pinging->nextOf(Kind::kUpdate);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->update().participants(0).identity(), "11");
    EXPECT_EQ(gone->update().participants(0).state(), livekit::ParticipantInfo::DISCONNECTED);
    // The flag changes only when a read fails, so it says something here because the update was
    // read just before.
    EXPECT_FALSE(pinging->isClosed());
}

// Janus is lost three times: with participants inside, with a join under way, and with launches
// failing afterwards. The launch count goes 1, 2, 3, 4 along the way, and the waits below depend
// on those numbers.
TEST_F(MediaSignalling, LosingJanusDisconnectsEveryoneAndTheNextJoinStartsItAgain) {
    auto alice = join(grant("11"));
    auto bob = join(grant("12"));
    auto other = grant("13");
    // A second room shows that the loss reaches every room and not just one.
    other.room = "conversation:3";
    auto carol = join(other);
    ASSERT_TRUE(alice && bob && carol);
    // Taken out now because the loop below demands a leave as the very next message. Bob and carol
    // have no update waiting: he came after alice, and she is alone in her room.
    ASSERT_TRUE(alice->nextOf(Kind::kUpdate));  // bob came
    fake_->drop();
    for (auto* client : {alice.get(), bob.get(), carol.get()}) {
        // The leave comes first: nobody hears of the others going before going too.
        auto leave = client->next();
        ASSERT_TRUE(leave && leave->has_leave());
        EXPECT_EQ(leave->leave().action(), livekit::LeaveRequest::DISCONNECT);
        EXPECT_EQ(leave->leave().reason(), livekit::MEDIA_FAILURE);
        EXPECT_EQ(client->closeCode(), 1000);
    }
    // The temporary client goes away at once. Its join still counts as the fourth session created.
    EXPECT_TRUE(join(grant("11")));
    EXPECT_EQ(fake_->launches(), 2);

    // Lost while a join waits for its answer: the join fails with the rest.
    fake_->stall();
    // Opened directly because join() would report the missing join response as a failure.
    auto waiting = SignalTestClient::open(server_->port(), target(token(grant("15"))));
    ASSERT_TRUE(waiting);
    // Four sessions were created by alice, bob, carol and the rejoin, so the fifth create shows
    // that this join has reached Janus and is waiting there.
    for (int i = 0; i < 100 && fake_->count("create") < 5; ++i) std::this_thread::sleep_for(20ms);
    fake_->drop();
    auto failed = (*waiting)->nextOf(Kind::kLeave);
    ASSERT_TRUE(failed);
    // Someone still joining gets JOIN_FAILURE, while those already inside got MEDIA_FAILURE above.
    EXPECT_EQ(failed->leave().reason(), livekit::JOIN_FAILURE);
    // Waits for the third launch, which must still succeed, before launches are made to fail.
    // Otherwise the next drop could hit a Janus that is not running yet.
    for (int i = 0; i < 100 && fake_->launches() < 3; ++i) std::this_thread::sleep_for(20ms);

    // When Janus cannot start, a join is refused with a leave rather than left waiting.
    fake_->failLaunches(true);
    fake_->drop();
    // A failed launch is counted too, so reaching four means the attempt was made before the next
    // client asks to join.
    for (int i = 0; i < 100 && fake_->launches() < 4; ++i) std::this_thread::sleep_for(20ms);
    auto refused = SignalTestClient::open(server_->port(), target(token(grant("14"))));
    ASSERT_TRUE(refused);
    auto leave = (*refused)->nextOf(Kind::kLeave);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->leave().reason(), livekit::JOIN_FAILURE);
}

}  // namespace
