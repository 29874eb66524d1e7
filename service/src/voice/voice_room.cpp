/*
 * Turns voice rooms and participants into the room names and JSON that clients and the media side
 * read, with ids written as text.
 */
#include "voice/voice_room.h"

#include "http/json_util.h"

namespace parlune::service::voice {

std::string VoiceRoom::name() const {
    return (scope == RoomScope::channel ? "channel:" : "conversation:") + http::idToString(id);
}

boost::json::object participantJson(const VoiceParticipant& participant) {
    return {
        {"userId", http::idToString(participant.userId)},
        {"displayName", participant.displayName},
        {"avatarUrl", http::nullableText(participant.avatarUrl)},
    };
}

// Keeps the order of the vector it is given; without participants the answer is an empty array,
// not null.
boost::json::array participantsJson(const std::vector<VoiceParticipant>& participants) {
    boost::json::array list;
    list.reserve(participants.size());
    for (const auto& participant : participants) list.emplace_back(participantJson(participant));
    return list;
}

}  // namespace parlune::service::voice
