#pragma once

// The little SDP text work the media service does between livekit-client and Janus: reading which track
// each m-section of a publisher's offer sends, and naming the streams of Janus's subscriber offers the
// way livekit-client maps them to tracks.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::media::sdp {

struct MediaSection {
    std::string kind;      // "audio", "video", "application"
    std::string mid;       // empty when the section has none
    std::string trackId;   // the a=msid track id, the client's track cid; empty when none
    bool sending = false;  // it carries media from the offerer: sendrecv or sendonly, and not rejected
};

std::vector<MediaSection> mediaSections(std::string_view sdp);

// What a subscriber's m-section is called: livekit-client splits the stream id at '|' into participant
// and track sid, so the track is found even when the browser reuses the receiver of an older track.
struct StreamName {
    std::string participantSid;
    std::string trackSid;
};

// Rewrites the a=msid and a=ssrc ... msid: lines of the m-sections named in `byMid` (adding an a=msid line
// where there is none); everything else is left as it was, line endings included.
std::string renameStreams(std::string_view sdp, const std::map<std::string, StreamName>& byMid);

}  // namespace parlune::service::media::sdp
