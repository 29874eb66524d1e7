/*
 * Reads and rewrites SDP as plain text, line by line, without building a model of the whole
 * description. splitLines cuts the text into views that keep each line's ending, so what is not
 * rewritten can be copied out exactly. mediaSections walks the lines once and settles a section
 * when the next one starts or the text ends. renameStreams takes two passes: the first learns each
 * section's name, the second writes the output.
 */
#include "media/sdp.h"

namespace parlune::service::media::sdp {
namespace {

// One line without its ending, and the ending as it was ("\r\n", "\n" or none at the end).
struct Line {
    std::string_view text;
    std::string_view ending;
};

// Joining each text and ending in order gives the input back. For "v=0\r\n" the newline is at 4
// and the line first reads "v=0\r"; without the "\r" its size is 3, so the ending is the two
// characters from 3 on. A final newline yields no extra empty line. The views are valid only as
// long as the caller's buffer.
std::vector<Line> splitLines(std::string_view sdp) {
    std::vector<Line> lines;
    while (!sdp.empty()) {
        const auto newline = sdp.find('\n');
        std::string_view line = sdp.substr(0, newline);
        std::string_view rest =
            newline == std::string_view::npos ? std::string_view{} : sdp.substr(newline + 1);
        std::string_view ending =
            newline == std::string_view::npos ? std::string_view{} : sdp.substr(newline, 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
            ending =
                newline == std::string_view::npos ? sdp.substr(line.size(), 1) : sdp.substr(line.size(), 2);
        }
        lines.push_back({line, ending});
        sdp = rest;
    }
    return lines;
}

// A missing prefix and an empty value look the same to the callers, so a bare "a=mid:" counts as
// no mid.
std::string_view valueAfter(std::string_view line, std::string_view prefix) {
    return line.starts_with(prefix) ? line.substr(prefix.size()) : std::string_view{};
}

std::string_view firstWord(std::string_view text) {
    return text.substr(0, text.find(' '));
}

// "m=audio 9 UDP/TLS/RTP/SAVPF 111": a port of 0 rejects the section.
bool rejected(std::string_view mLine) {
    const auto afterKind = mLine.find(' ');
    if (afterKind == std::string_view::npos) return true;
    return firstWord(mLine.substr(afterKind + 1)) == "0";
}

}  // namespace

std::vector<MediaSection> mediaSections(std::string_view sdp) {
    std::vector<MediaSection> sections;
    bool isRejected = false;
    std::string_view direction;
    // Settles the section that just ended, because its direction line may stand anywhere inside
    // it. No direction line means sendrecv, the SDP default. At the first m= line there is no
    // section yet, so nothing happens.
    const auto finish = [&] {
        if (sections.empty()) return;
        sections.back().sending =
            !isRejected && (direction.empty() || direction == "sendrecv" || direction == "sendonly");
    };
    for (const auto& [line, ending] : splitLines(sdp)) {
        if (line.starts_with("m=")) {
            finish();
            sections.push_back({std::string(firstWord(line.substr(2))), {}, {}, false});
            isRejected = rejected(line);
            direction = {};
            continue;
        }
        if (sections.empty()) continue;
        auto& section = sections.back();
        if (auto mid = valueAfter(line, "a=mid:"); !mid.empty()) {
            section.mid = std::string(mid);
        } else if (auto msid = valueAfter(line, "a=msid:"); !msid.empty()) {
            // "a=msid:s1 t1" gives "t1"; without a second word the track id stays empty.
            const auto space = msid.find(' ');
            if (space != std::string_view::npos)
                section.trackId = std::string(firstWord(msid.substr(space + 1)));
        } else if (line == "a=sendrecv" || line == "a=sendonly" || line == "a=recvonly" ||
                   line == "a=inactive") {
            direction = line.substr(2);
        }
    }
    finish();
    return sections;
}

std::string renameStreams(std::string_view sdp, const std::map<std::string, StreamName>& byMid) {
    const auto lines = splitLines(sdp);
    // Each section's name and whether it has an a=msid line, first: a=msid may come before a=mid.
    struct Section {
        // Points into byMid. It stays null when the section has no mid or the map does not hold
        // it, and the section is then copied unchanged.
        const StreamName* name = nullptr;
        bool hasMsid = false;
    };
    std::vector<Section> sections;
    for (const auto& [line, ending] : lines) {
        if (line.starts_with("m=")) sections.emplace_back();
        if (sections.empty()) continue;
        if (line.starts_with("a=msid:")) sections.back().hasMsid = true;
        const auto mid = valueAfter(line, "a=mid:");
        if (mid.empty()) continue;
        const auto found = byMid.find(std::string(mid));
        if (found != byMid.end()) sections.back().name = &found->second;
    }

    std::string out;
    out.reserve(sdp.size() + byMid.size() * 64);
    const Section* section = nullptr;
    std::size_t next = 0;
    for (const auto& [line, ending] : lines) {
        // Both passes meet the same m= lines, so next stays within sections; the vector no longer
        // grows, so the pointer stays valid.
        if (line.starts_with("m=")) section = &sections[next++];
        if (section == nullptr || section->name == nullptr) {
            out.append(line).append(ending);
            continue;
        }
        const auto& name = *section->name;
        // Participant "PA_1" with track "TR_1" gives "PA_1|TR_1 TR_1": stream id, space, track id.
        const std::string msid = name.participantSid + "|" + name.trackSid + " " + name.trackSid;
        if (line.starts_with("a=msid:")) {
            out.append("a=msid:").append(msid).append(ending);
        } else if (line.starts_with("a=ssrc:") && line.find(" msid:") != std::string_view::npos) {
            // Keeps the part that names the source: "a=ssrc:7 msid:old x" becomes "a=ssrc:7
            // msid:PA_1|TR_1 TR_1". Other a=ssrc lines, such as cname, are copied as they are.
            out.append(line.substr(0, line.find(" msid:"))).append(" msid:").append(msid).append(ending);
        } else {
            out.append(line).append(ending);
            // A section with its own a=msid line has that line rewritten above, wherever it
            // stands, so none is added here.
            if (line.starts_with("a=mid:") && !section->hasMsid) {
                out.append("a=msid:").append(msid).append(ending.empty() ? "\r\n" : ending);
            }
        }
    }
    return out;
}

}  // namespace parlune::service::media::sdp
