#pragma once

// Who may enter a voice room and with which rights, and the answer a join gets: the media URL, a token
// carrying exactly those rights, and who is in the room already.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "conversations/contact_rules.h"
#include "conversations/conversation_errors.h"
#include "conversations/conversation_lookup.h"
#include "conversations/conversation_repository.h"
#include "http/api_error.h"
#include "servers/channel_access.h"
#include "voice/livekit_token.h"
#include "voice/media_endpoint.h"
#include "voice/voice_directory.h"
#include "voice/voice_room.h"

namespace parlune::service::voice {

struct Admission {
    VoiceRoom room;
    bool canPublishMicrophone = false;
    bool canShareScreen = false;
};

// The answer for a voice channel the caller may not know of.
http::ApiError voiceChannelNotFound();

// The voice channel of the path as the caller sees it: a channel they cannot view (or that does not
// exist, or a malformed id) answers "not found", so ids cannot be probed; a text channel is refused.
std::expected<servers::ChannelAccess, http::ApiError> openVoiceChannel(
    const servers::ChannelAccessResolver& resolver, std::string_view channelId, std::int64_t userId);

// Connect lets the member in, Speak adds the microphone, Stream the screen share with its audio and the
// camera. A member whose timeout has not ended stays out.
std::expected<Admission, http::ApiError> admitToChannel(const servers::ChannelAccess& access,
                                                        VoiceDirectory& directory, std::int64_t userId,
                                                        std::chrono::system_clock::time_point now);

// Joining or ringing a direct conversation's call is refused while either member blocks the other;
// a group's call stays open to every member.
std::expected<void, http::ApiError> mayCallIn(const conversations::ContactRules& contacts,
                                              const conversations::ConversationRow& conversation,
                                              std::int64_t userId);

// Any member of a conversation may talk in its call; screen sharing and the camera belong to channels.
Admission admitToConversation(std::int64_t conversationId);

// The token's grant for the admission: the sources named one by one, publishing off without any.
LiveKitGrant grantFor(const Admission& admission, const VoiceParticipant& participant);

// {token, url, participants, canPublishMicrophone, canShareScreen}.
boost::json::object joinAnswer(const MediaEndpoint& media, const Admission& admission,
                               const VoiceParticipant& participant,
                               const std::vector<VoiceParticipant>& participants,
                               std::chrono::system_clock::time_point now, std::chrono::seconds tokenLifetime);

}  // namespace parlune::service::voice
