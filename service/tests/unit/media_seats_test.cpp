// The embedded media service lets in only members who hold the seat, and a seat that ends takes its
// connections along: the voice routes and the media signalling together, with a fake Janus behind them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/media_domain.h"
#include "media_fake_janus.h"
#include "media_signal_client.h"
#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

using namespace std::chrono_literals;
using Kind = livekit::SignalResponse::MessageCase;

class MediaSeats : public VoiceFixture {
  protected:
    // A reload's grace short enough to see a seat end by mistake; admissions wait as long as they like.
    static voice::VoiceOptions shortGrace() {
        voice::VoiceOptions options;
        options.stale.connectLimit = 10s;
        options.stale.reconnectGrace = 300ms;
        return options;
    }

    MediaSeats() : VoiceFixture(shortGrace(), fakeMedia()) {}

    static app::DomainSetup fakeMedia() {
        media::MediaOptions options;
        options.janus.firstRestartPause = 20ms;
        // The launcher owns the fake; these tests only need it to answer.
        auto fake = std::make_shared<FakeJanus*>(nullptr);
        return media::domainWith({options, [fake](media::MediaStrand strand) {
                                      return FakeJanus::launcher(std::move(strand), *fake);
                                  }});
    }

    // The token of `who`'s join of the voice channel.
    std::string joinToken(const Person& who, const std::string& channelId) {
        const auto answer = joinChannel(who, channelId);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.status == 200U ? std::string(answer.json().at("token").as_string()) : std::string();
    }
    void leave(const Person& who, const std::string& channelId) {
        EXPECT_EQ(call(verb::post, who, "/api/channels/" + channelId + "/voice/leave").status, 204U);
    }
    // A valid token the voice routes did not hand out: for a room `who` holds no seat in.
    static std::string tokenFor(const Person& who, const std::string& channelId) {
        voice::LiveKitGrant grant;
        grant.identity = who.id;
        grant.name = "Someone";
        grant.room = "channel:" + channelId;
        grant.canSubscribe = true;
        return voice::mintLiveKitToken(grant, credentials(), std::chrono::system_clock::now(), 1h);
    }

    static std::string query(const std::string& token) {
        return "?access_token=" + token + "&protocol=16&sdk=js";
    }
    std::expected<std::unique_ptr<SignalTestClient>, SignalTestClient::Refused> open(const std::string& token,
                                                                                     bool resume = false) {
        return SignalTestClient::open(server_.port(),
                                      "/media/rtc" + query(token) + (resume ? "&reconnect=1&sid=PA_x" : ""));
    }
    // Connects and reads the join response.
    std::unique_ptr<SignalTestClient> connect(const std::string& token) {
        auto client = open(token);
        if (!client) {
            ADD_FAILURE() << "refused with " << client.error().status << ": " << client.error().body;
            return nullptr;
        }
        auto first = (*client)->next();
        if (!first || !first->has_join()) {
            ADD_FAILURE() << "no join response";
            return nullptr;
        }
        return std::move(*client);
    }

    // The service ended the connection because its seat ended.
    static void expectRemoved(SignalTestClient& client) {
        auto leave = client.nextOf(Kind::kLeave);
        ASSERT_TRUE(leave);
        EXPECT_EQ(leave->leave().reason(), livekit::PARTICIPANT_REMOVED);
        EXPECT_EQ(leave->leave().action(), livekit::LeaveRequest::DISCONNECT);
        EXPECT_EQ(client.closeCode(), 1000);
    }
    // Still in: a ping is answered.
    static bool stillIn(SignalTestClient& client) {
        livekit::SignalRequest ping;
        ping.set_ping(1);
        client.send(ping);
        return client.nextOf(Kind::kPong).has_value() && !client.isClosed();
    }
};

TEST_F(MediaSeats, OnlyTheSeatHolderGetsIn) {
    struct Case {
        std::string name;
        std::function<std::string(const Person&)> tokenOf;
        bool admitted;
    };
    const std::vector<Case> cases{
        {"seated", [&](const Person& p) { return joinToken(p, voice_); }, true},
        {"never seated", [&](const Person& p) { return tokenFor(p, voice_); }, false},
        {"left",
         [&](const Person& p) {
             auto token = joinToken(p, voice_);
             leave(p, voice_);
             return token;
         },
         false},
        {"moved elsewhere",
         [&](const Person& p) {
             auto token = joinToken(p, voice_);
             joinToken(p, lounge_);
             return token;
         },
         false},
        {"seated in another room",
         [&](const Person& p) {
             joinToken(p, lounge_);
             return tokenFor(p, voice_);
         },
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto person = signUp("seat" + std::to_string(n++));
        join(person);
        const auto token = c.tokenOf(person);
        // livekit-client asks the validate route why a connection was refused, and shows its text.
        const auto validate = server_.request(verb::get, "/media/rtc/validate" + query(token));
        auto resumed = open(token, true);
        if (c.admitted) {
            EXPECT_EQ(validate.status, 200U) << validate.body;
            // A resume is told to join afresh, which the seat allows.
            ASSERT_TRUE(resumed);
            auto leave = (*resumed)->next();
            ASSERT_TRUE(leave && leave->has_leave());
            EXPECT_EQ(leave->leave().action(), livekit::LeaveRequest::RECONNECT);
            EXPECT_TRUE(connect(token));
            continue;
        }
        EXPECT_EQ(validate.status, 403U);
        EXPECT_FALSE(validate.body.empty());
        ASSERT_FALSE(resumed);
        EXPECT_EQ(resumed.error().status, 403U);
        auto refused = open(token);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().status, 403U);
        EXPECT_EQ(refused.error().body, validate.body);
    }
}

TEST_F(MediaSeats, ASeatThatEndsTakesItsConnectionAlong) {
    auto watcher = connect(joinToken(owner_, voice_));
    auto first = connect(joinToken(member_, voice_));
    ASSERT_TRUE(watcher && first);
    ASSERT_TRUE(watcher->nextOf(Kind::kUpdate));  // the member came

    // Moved to the lounge: the old room's connection ends, and the room hears of it.
    const auto lounge = joinToken(member_, lounge_);
    expectRemoved(*first);
    auto gone = watcher->nextOf(Kind::kUpdate);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->update().participants(0).identity(), member_.id);
    EXPECT_EQ(gone->update().participants(0).state(), livekit::ParticipantInfo::DISCONNECTED);
    auto second = connect(lounge);
    ASSERT_TRUE(second);

    // Out and straight back in: only the connection from before the leave ends.
    leave(member_, lounge_);
    const auto again = joinToken(member_, lounge_);
    auto third = connect(again);
    ASSERT_TRUE(third);
    expectRemoved(*second);
    // The ended connection's report does not end the new seat once the reload's grace is over.
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(stillIn(*third));
    EXPECT_EQ(voiceState(owner_), (Rooms{{voice_, {owner_.id}}, {lounge_, {member_.id}}}));

    // Losing the server ends it too.
    ASSERT_EQ(call(verb::delete_, member_, "/api/servers/" + serverId_ + "/membership").status, 204U);
    expectRemoved(*third);
    EXPECT_TRUE(stillIn(*watcher));
}

}  // namespace
}  // namespace parlune::service::testkit
