// The C++ types generated from @livekit/protocol read what livekit-client's own classes write, and
// write the same messages back.
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "livekit_rtc.pb.h"

namespace {

using google::protobuf::util::MessageDifferencer;

// Written by service/tools/livekit-fixtures.mjs with @livekit/protocol's classes.
constexpr std::string_view kJoin =
    "0a6e0a140a07524d5f726f6f6d12096368616e6e656c3a3712390a0850415f616c696365120231311802220f0a065452"
    "5f6d6963200148026201313080e2cfaa064a05416c69636550035a07080110014a010242021801500f58056213120531"
    "2e392e3018102a08656d626564646564";
constexpr std::string_view kOffer = "1a1d0a056f666665721205763d300d0a1807220b0a0130120654525f6d6963";
constexpr std::string_view kAddTrack = "22150a03633164120a6d6963726f70686f6e6538014002";
constexpr std::string_view kPingReq = "82010908fbd095ffbc31102a";
constexpr std::string_view kSpeakers = "52130a110a0850415f616c696365150000003f1801";

// Turns each pair of hex digits into one byte, so "1a" becomes the byte 26. The bound i + 1 < size
// leaves out a last digit without a partner, and a pair that does not start with a hex digit makes
// stoi throw.
std::string bytesOf(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The caller has to name the message type, as it cannot be deduced from the text. The checks are
// EXPECT because ASSERT only works in functions returning void; after a failed parse the message
// is still returned, and the comparison that follows shows what is missing.
template <typename Message>
Message decode(std::string_view hex) {
    Message message;
    EXPECT_TRUE(message.ParseFromString(bytesOf(hex))) << hex;
    // Every field the client wrote is known here: nothing was kept aside as unknown.
    EXPECT_TRUE(message.GetReflection()->GetUnknownFields(message).empty());
    return message;
}

template <typename Message>
void expectSameMessage(const Message& built, const Message& decoded) {
    std::string report;
    // Used as an object, not through the static Equals, because only then can it fill the report
    // that names the differing fields.
    MessageDifferencer differencer;
    differencer.ReportDifferencesToString(&report);
    EXPECT_TRUE(differencer.Compare(built, decoded)) << report;
    // And what C++ writes reads back as the same message.
    Message again;
    // The round trip compares messages and not bytes, since protobuf does not promise one fixed
    // byte sequence for equal messages.
    ASSERT_TRUE(again.ParseFromString(built.SerializeAsString()));
    EXPECT_TRUE(MessageDifferencer::Equals(again, decoded));
}

// The values set here have to match those the fixture was written with, field by field; changing
// one side alone makes the comparison fail.
TEST(MediaProtocol, JoinResponseWithNestedEnumsAndInt64) {
    livekit::SignalResponse built;
    // mutable_join both creates the nested message and selects it as the response's kind.
    auto& join = *built.mutable_join();
    join.mutable_room()->set_sid("RM_room");
    join.mutable_room()->set_name("channel:7");
    auto& participant = *join.mutable_participant();
    participant.set_sid("PA_alice");
    participant.set_identity("11");
    participant.set_name("Alice");
    participant.set_state(livekit::ParticipantInfo::ACTIVE);
    participant.set_version(3);
    participant.mutable_permission()->set_can_subscribe(true);
    participant.mutable_permission()->set_can_publish(true);
    participant.mutable_permission()->add_can_publish_sources(livekit::MICROPHONE);
    auto& track = *participant.add_tracks();
    track.set_sid("TR_mic");
    track.set_type(livekit::AUDIO);
    track.set_source(livekit::MICROPHONE);
    track.set_muted(true);
    track.set_mid("1");
    participant.set_joined_at(1700000000);
    join.mutable_server_info()->set_version("1.9.0");
    join.mutable_server_info()->set_protocol(16);
    join.mutable_server_info()->set_node_id("embedded");
    join.set_ping_interval(5);
    join.set_ping_timeout(15);
    join.mutable_client_configuration()->set_resume_connection(livekit::DISABLED);

    expectSameMessage(built, decode<livekit::SignalResponse>(kJoin));
}

// On the wire a map is a list of key and value entries, so this shows that an entry written by the
// JavaScript classes is found under the same key in C++. The line ending in the SDP must come
// through unchanged as well.
TEST(MediaProtocol, SubscriberOfferWithTrackMap) {
    livekit::SignalResponse built;
    auto& offer = *built.mutable_offer();
    offer.set_type("offer");
    offer.set_sdp("v=0\r\n");
    offer.set_id(7);
    (*offer.mutable_mid_to_track_id())["0"] = "TR_mic";
    expectSameMessage(built, decode<livekit::SignalResponse>(kOffer));
}

TEST(MediaProtocol, ClientRequests) {
    livekit::SignalRequest addTrack;
    addTrack.mutable_add_track()->set_cid("c1d");
    addTrack.mutable_add_track()->set_name("microphone");
    addTrack.mutable_add_track()->set_type(livekit::AUDIO);
    addTrack.mutable_add_track()->set_source(livekit::MICROPHONE);
    addTrack.mutable_add_track()->set_disable_dtx(true);
    expectSameMessage(addTrack, decode<livekit::SignalRequest>(kAddTrack));

    // A request carries one kind of message at a time, so the ping needs an object of its own; set
    // on addTrack, it would replace the track request.
    livekit::SignalRequest ping;
    // This value does not fit into 32 bits, so a timestamp cut short on either side would show up
    // as a difference.
    ping.mutable_ping_req()->set_timestamp(1700000000123);
    ping.mutable_ping_req()->set_rtt(42);
    expectSameMessage(ping, decode<livekit::SignalRequest>(kPingReq));
}

TEST(MediaProtocol, SpeakersWithFloatLevels) {
    livekit::SignalResponse built;
    auto& speaker = *built.mutable_speakers_changed()->add_speakers();
    speaker.set_sid("PA_alice");
    // 0.5 has an exact binary form, so the float can be compared for equality without a tolerance.
    speaker.set_level(0.5F);
    speaker.set_active(true);
    expectSameMessage(built, decode<livekit::SignalResponse>(kSpeakers));
}

}  // namespace
