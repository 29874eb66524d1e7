// The SDP text work between livekit-client and Janus.
#include <gtest/gtest.h>

#include "media/sdp.h"

namespace {

using namespace parlune::service::media;

TEST(MediaSdp, SectionsSayWhichTrackEachSends) {
    // A publisher offer after an unpublish, in Chrome's shape: the microphone's section no longer sends,
    // the camera's does, the data channel never carries a track; \n endings are read as well.
    const std::string offer =
        "v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:0\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=msid:s mic\r\na=mid:1\r\na=recvonly\r\n"
        "m=video 9 UDP/TLS/RTP/SAVPF 96\na=mid:2\na=sendonly\na=msid:s cam\n"
        "m=audio 0 UDP/TLS/RTP/SAVPF 111\r\na=mid:3\r\na=msid:s old\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:4\r\na=msid:s implicit\r\n";
    const auto sections = sdp::mediaSections(offer);
    ASSERT_EQ(sections.size(), 5U);
    struct Expected {
        std::string kind, mid, trackId;
        bool sending;
    };
    const std::vector<Expected> expected{
        {"application", "0", "", true},    // no direction: sendrecv by default, but no track
        {"audio", "1", "mic", false},      // recvonly
        {"video", "2", "cam", true},       // sendonly
        {"audio", "3", "old", false},      // port 0: rejected
        {"audio", "4", "implicit", true},  // no direction: sendrecv
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sections[i].kind, expected[i].kind) << i;
        EXPECT_EQ(sections[i].mid, expected[i].mid) << i;
        EXPECT_EQ(sections[i].trackId, expected[i].trackId) << i;
        EXPECT_EQ(sections[i].sending, expected[i].sending) << i;
    }
}

TEST(MediaSdp, StreamsAreRenamedPerSectionAndNothingElseChanges) {
    const std::string janusOffer =
        "v=0\r\no=- 2 2 IN IP4 198.18.0.1\r\ns=VideoRoom\r\nt=0 0\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=msid:janus janus0\r\na=mid:0\r\na=sendonly\r\n"
        "a=ssrc:11 cname:janus\r\na=ssrc:11 msid:janus janus0\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:1\r\na=inactive\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:2\r\na=sendonly\r\n";
    const auto renamed = sdp::renameStreams(janusOffer, {{"0", {"PA_a", "TR_a"}}, {"2", {"PA_b", "TR_b"}}});
    EXPECT_EQ(renamed,
              "v=0\r\no=- 2 2 IN IP4 198.18.0.1\r\ns=VideoRoom\r\nt=0 0\r\n"
              "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=msid:PA_a|TR_a TR_a\r\na=mid:0\r\na=sendonly\r\n"
              "a=ssrc:11 cname:janus\r\na=ssrc:11 msid:PA_a|TR_a TR_a\r\n"
              "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:1\r\na=inactive\r\n"
              "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:2\r\na=msid:PA_b|TR_b TR_b\r\na=sendonly\r\n");
    EXPECT_EQ(sdp::renameStreams(janusOffer, {}), janusOffer);
}

}  // namespace
