/*
 * Sends a seat change to the users who may see the room. The room's scope decides the audience
 * lookup, the id fields in the payload and the event name, so a new scope would have to be handled
 * in all three.
 */
#include "voice/voice_announcer.h"

#include <iostream>

#include "http/json_util.h"

namespace parlune::service::voice {

void VoiceAnnouncer::announce(const Seat& seat, std::string_view action) const {
    if (!hub_) return;
    const bool inChannel = seat.room.scope == RoomScope::channel;
    auto audience =
        inChannel ? access_->viewers(seat.room.id) : directory_->conversationMembers(seat.room.id);
    if (!audience) {
        std::cerr << "[voice] " << action << " of " << seat.room.name()
                  << " not announced: " << audience.error().message << '\n';
        return;
    }
    auto payload = participantJson(seat.participant);
    payload["action"] = action;
    if (inChannel) {
        payload["channelId"] = http::idToString(seat.room.id);
        payload["serverId"] = http::idToString(seat.room.serverId);
    } else {
        payload["conversationId"] = http::idToString(seat.room.id);
    }
    // Built once and reused for each recipient; the payload is moved from here and must not be
    // read afterwards.
    const boost::json::array arguments{std::move(payload)};
    const auto event = inChannel ? "VoiceStateChanged" : "ConversationVoiceStateChanged";
    for (const auto userId : *audience)
        hub_->publisher().publishToUser(http::idToString(userId), event, arguments);
}

}  // namespace parlune::service::voice
