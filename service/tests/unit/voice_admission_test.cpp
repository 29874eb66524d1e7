/*
 * Checks who may join a voice channel or a conversation call, and what a successful join hands
 * out. The fixture tests set up channels, denials and timeouts first, then send join requests and
 * compare the answer with the rights inside the signed LiveKit token. The last test needs no
 * server: it builds the media endpoint straight from configurations.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "voice/media_endpoint.h"
#include "voice_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

// Adds nothing to the fixture; it gives these tests their own suite name.
class VoiceAdmission : public VoiceFixture {};

// Runs all refusals first and looks at the voice state once afterwards, so a participant left
// behind by any of them would show.
TEST_F(VoiceAdmission, RefusalsLeaveNoTrace) {
    const auto hidden = addVoiceChannel("Hidden");
    // A channel the member cannot see answers 404 exactly like an unknown id, so its existence
    // stays hidden. Lacking only Connect gives 403, since that channel is visible.
    denyInChannel(hidden, {"ViewChannel"});
    const auto closed = addVoiceChannel("Closed");
    denyInChannel(closed, {"Connect"});
    // A separate person, so the timeout does not affect the cases that use `member_`. Joining
    // comes first because the UPDATE changes only a membership row that already exists.
    const auto benched = signUp("benched");
    join(benched);
    sql("UPDATE server_members SET timed_out_until = '2200-01-01T00:00:00.000Z' WHERE user_id = ?1",
        benched.rowId());
    const auto group = createGroup(owner_, {member_});

    struct Case {
        std::string name;
        // A reference, so the person must outlive the table; the fixture's people and `benched`
        // do.
        const Person& who;
        std::string path;
        unsigned status;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"stranger", stranger_, "/api/channels/" + voice_ + "/voice/join", 404, "voice.channel_not_found"},
        {"malformed id", member_, "/api/channels/nope/voice/join", 404, "voice.channel_not_found"},
        {"unknown id", member_, "/api/channels/" + http::idToString(999999) + "/voice/join", 404,
         "voice.channel_not_found"},
        {"no ViewChannel", member_, "/api/channels/" + hidden + "/voice/join", 404,
         "voice.channel_not_found"},
        {"text channel", member_, "/api/channels/" + text_ + "/voice/join", 400,
         "voice.channel_type_invalid"},
        {"no Connect", member_, "/api/channels/" + closed + "/voice/join", 403, "common.forbidden"},
        {"timed out", benched, "/api/channels/" + voice_ + "/voice/join", 403,
         "voice.join_blocked_by_timeout"},
        {"conversation stranger", stranger_, "/api/conversations/" + group + "/voice/join", 404,
         "voice.conversation_not_found"},
        {"conversation malformed id", member_, "/api/conversations/x/voice/join", 404,
         "voice.conversation_not_found"},
        {"participants of a stranger's call", stranger_,
         "/api/conversations/" + group + "/voice/participants", 404, "voice.conversation_not_found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The participants path is read with GET; the join paths take POST.
        const auto method = c.path.ends_with("/participants") ? verb::get : verb::post;
        expectError(call(method, c.who, c.path), c.status, c.code);
    }
    EXPECT_TRUE(voiceState(owner_).empty());
    EXPECT_EQ(call(verb::get, owner_, "/api/conversations/" + group + "/voice/participants").body, "[]");
}

TEST_F(VoiceAdmission, RightsDecideTheAnswerAndTheTokenAlike) {
    const auto noSpeak = addVoiceChannel("No speak");
    denyInChannel(noSpeak, {"Speak"});
    const auto noStream = addVoiceChannel("No stream");
    denyInChannel(noStream, {"Stream"});
    const auto silent = addVoiceChannel("Silent");
    denyInChannel(silent, {"Speak", "Stream"});
    const auto group = createGroup(owner_, {member_});
    // A timeout that has ended keeps nobody out.
    sql("UPDATE server_members SET timed_out_until = '2001-01-01T00:00:00.000Z' WHERE user_id = ?1",
        member_.rowId());

    // What remains without Speak. The camera hangs on Stream together with screen sharing, as the
    // "no Stream" case keeps the microphone alone. The order counts, because the lists are
    // compared as vectors.
    const std::vector<std::string> screen{"screen_share", "screen_share_audio", "camera"};
    struct Case {
        std::string name;
        std::string path;
        // The prefix keeps a channel and a conversation with the same id in different rooms.
        std::string room;
        bool microphone;
        bool shareScreen;
        std::vector<std::string> sources;
    };
    // A conversation call allows only the microphone, though nothing was denied there.
    const std::vector<Case> cases = {
        {"every right",
         "/api/channels/" + voice_,
         "channel:" + voice_,
         true,
         true,
         {"microphone", "screen_share", "screen_share_audio", "camera"}},
        {"no Speak: listen-only", "/api/channels/" + noSpeak, "channel:" + noSpeak, false, true, screen},
        {"no Stream", "/api/channels/" + noStream, "channel:" + noStream, true, false, {"microphone"}},
        {"neither", "/api/channels/" + silent, "channel:" + silent, false, false, {}},
        {"conversation call",
         "/api/conversations/" + group,
         "conversation:" + group,
         true,
         false,
         {"microphone"}},
    };
    // The same member joins one room after another, and each answer has to list that member alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = call(verb::post, member_, c.path + "/voice/join");
        ASSERT_EQ(answer.status, 200U) << answer.body;
        const auto body = answer.json().as_object();
        EXPECT_EQ(body.at("url"), "ws://127.0.0.1/media");
        EXPECT_EQ(body.at("canPublishMicrophone"), c.microphone);
        EXPECT_EQ(body.at("canShareScreen"), c.shareScreen);
        EXPECT_EQ(userIds(body.at("participants")), std::vector<std::string>{member_.id});

        // Verified with the server's own credentials, so the checks below read what the token
        // really grants rather than what the answer claims.
        const auto grant = voice::verifyLiveKitToken(body.at("token").as_string(), credentials(),
                                                     std::chrono::system_clock::now());
        ASSERT_TRUE(grant);
        EXPECT_EQ(grant->identity, member_.id);
        EXPECT_EQ(grant->name, "member");
        EXPECT_EQ(grant->room, c.room);
        EXPECT_EQ(grant->canPublishSources, c.sources);
        // In the "neither" case the source list is empty, so `canPublish` has to be false, while
        // subscribing stays allowed and the member can still listen.
        EXPECT_EQ(grant->canPublish, !c.sources.empty());
        EXPECT_TRUE(grant->canSubscribe);
    }
}

// The owner joins first, so the member's answer has to list the owner before the member who is
// just joining.
TEST_F(VoiceAdmission, JoinAnswerListsWhoIsThereInTheOrderTheyCame) {
    ASSERT_EQ(joinChannel(owner_, voice_).status, 200U);
    const auto answer = joinChannel(member_, voice_);
    ASSERT_EQ(answer.status, 200U) << answer.body;
    const auto participants = answer.json().at("participants");
    EXPECT_EQ(userIds(participants), (std::vector<std::string>{owner_.id, member_.id}));
    EXPECT_EQ(participants.at(0),
              (json::object{{"userId", owner_.id}, {"displayName", "owner"}, {"avatarUrl", nullptr}}));
}

TEST(VoiceMediaEndpoint, UrlAndCredentials) {
    // 32 characters are enough for a secret; the last case uses 31 and gets no endpoint.
    const std::string secret(32, 's');
    struct Case {
        std::string name;
        std::string origin;
        std::string livekitUrl;
        std::string key;
        std::string secret;
        std::optional<std::string> url;  // nothing: no endpoint
    };
    // Without a LiveKit URL the address derives from the origin: http becomes ws, https becomes
    // wss, and "/media" is added without doubling a trailing slash. A given LiveKit URL is used as
    // it stands, with no path added.
    const std::vector<Case> cases = {
        {"embedded over http", "http://127.0.0.1:5080", "", "k", secret, "ws://127.0.0.1:5080/media"},
        {"embedded over https", "https://chat.example/", "", "k", secret, "wss://chat.example/media"},
        {"a LiveKit deployment", "https://chat.example", "wss://media.example", "k", secret,
         "wss://media.example"},
        {"no key", "http://127.0.0.1", "", "", secret, std::nullopt},
        {"short secret", "http://127.0.0.1", "", "k", std::string(31, 's'), std::nullopt},
    };
    for (const auto& c : cases) {
        config::Config config;
        config.publicOrigin = c.origin;
        config.livekitUrl = c.livekitUrl;
        config.livekitKey = c.key;
        config.livekitSecret = c.secret;
        const auto endpoint = voice::mediaEndpoint(config);
        // Ends the test on a mismatch, so neither optional is read below while empty.
        ASSERT_EQ(endpoint.has_value(), c.url.has_value()) << c.name;
        if (!endpoint) continue;
        EXPECT_EQ(endpoint->url, *c.url) << c.name;
        EXPECT_EQ(endpoint->credentials.key, c.key) << c.name;
    }
}

}  // namespace
}  // namespace parlune::service::testkit
