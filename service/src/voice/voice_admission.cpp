/*
 * Decides who may enter a voice room and turns that decision into the join answer. For a channel,
 * the caller's access is resolved first and then judged together with their timeout; for a
 * conversation, blocks are checked and the rights are fixed. Either way the result is an
 * admission, from which the token's grant and the flags in the answer are both derived, so the
 * client is told the same rights that its token carries.
 */
#include "voice/voice_admission.h"

#include "conversations/error_codes.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "voice/error_codes.h"

namespace parlune::service::voice {
namespace {

namespace verb = boost::beast::http;

// Puts the permission's name into the metadata, so a client can tell which one is lacking without
// reading the message.
http::ApiError missing(std::string_view permission, std::string message) {
    auto error = http::ApiError::forbidden(std::move(message));
    error.metadata["permission"] = permission;
    return error;
}

}  // namespace

http::ApiError voiceChannelNotFound() {
    return {verb::status::not_found,
            std::string(error_code::kChannelNotFound),
            "The voice channel was not found.",
            {}};
}

std::expected<servers::ChannelAccess, http::ApiError> openVoiceChannel(
    const servers::ChannelAccessResolver& resolver, std::string_view channelId, std::int64_t userId) {
    const auto id = http::idFromString(channelId);
    if (!id) return std::unexpected(voiceChannelNotFound());
    auto access = resolver.resolve(*id, userId);
    if (!access) return std::unexpected(db::apiFailure("voice", access.error()));
    // Visibility is tested before the type. Were it the other way round, a hidden text channel
    // would answer with the type error and so reveal that it exists.
    if (!*access || !(*access)->may("ViewChannel")) return std::unexpected(voiceChannelNotFound());
    if ((*access)->channel.type != "voice") {
        return std::unexpected(http::ApiError{verb::status::bad_request,
                                              std::string(error_code::kChannelTypeInvalid),
                                              "This is not a voice channel.",
                                              {}});
    }
    return std::move(**access);
}

std::expected<Admission, http::ApiError> admitToChannel(const servers::ChannelAccess& access,
                                                        VoiceDirectory& directory, std::int64_t userId,
                                                        std::chrono::system_clock::time_point now) {
    if (!access.may("Connect"))
        return std::unexpected(missing("Connect", "You may not connect to this voice channel."));
    auto timedOutUntil = directory.timedOutUntil(access.channel.serverId, userId);
    if (!timedOutUntil) return std::unexpected(db::apiFailure("voice", timedOutUntil.error()));
    // A stored end may already lie in the past, so its presence alone does not refuse the join.
    // The comparison is strict: with an end of 12:00:00, a join at 11:59:59 is refused and one at
    // 12:00:00 goes through.
    if (*timedOutUntil) {
        const auto until = http::parseIsoTime(**timedOutUntil);
        if (until && *until > now) {
            return std::unexpected(http::ApiError{verb::status::forbidden,
                                                  std::string(error_code::kJoinBlockedByTimeout),
                                                  "You are timed out in this server.",
                                                  {{"timedOutUntil", **timedOutUntil}}});
        }
    }
    // Lacking Speak or Stream does not refuse the join. A member with Connect alone is admitted
    // with both flags false and can just listen.
    return Admission{VoiceRoom::channel(access.channel.id, access.channel.serverId), access.may("Speak"),
                     access.may("Stream")};
}

// Success carries no value. A failed lookup is returned as an error too, so a call is not opened
// when the block state is unknown.
std::expected<void, http::ApiError> mayCallIn(const conversations::ContactRules& contacts,
                                              const conversations::ConversationRow& conversation,
                                              std::int64_t userId) {
    auto blocked = contacts.directLineBlocked(conversation, userId);
    if (!blocked) return std::unexpected(db::apiFailure("voice", blocked.error()));
    if (*blocked) {
        return std::unexpected(http::ApiError{verb::status::forbidden,
                                              std::string(error_code::kConversationCallBlocked),
                                              "A block stands between the members of this conversation.",
                                              {}});
    }
    return {};
}

// Checks nothing itself: the caller must have established membership and asked mayCallIn
// beforehand.
Admission admitToConversation(std::int64_t conversationId) {
    return {VoiceRoom::conversation(conversationId), true, false};
}

// Speak without Stream gives the single source "microphone"; both together give four sources. With
// neither, the list is empty, canPublish is false and the holder can still subscribe.
LiveKitGrant grantFor(const Admission& admission, const VoiceParticipant& participant) {
    LiveKitGrant grant;
    grant.identity = http::idToString(participant.userId);
    grant.name = participant.displayName;
    grant.room = admission.room.name();
    if (admission.canPublishMicrophone) grant.canPublishSources.emplace_back("microphone");
    if (admission.canShareScreen) {
        grant.canPublishSources.insert(grant.canPublishSources.end(),
                                       {"screen_share", "screen_share_audio", "camera"});
    }
    // An empty source list would let LiveKit accept every source, so without one nothing is published.
    grant.canPublish = !grant.canPublishSources.empty();
    grant.canSubscribe = true;
    return grant;
}

// The participant is the one the token is minted for, while the list describes the whole room. The
// token's lifetime counts from the passed time, not from a clock read here.
boost::json::object joinAnswer(const MediaEndpoint& media, const Admission& admission,
                               const VoiceParticipant& participant,
                               const std::vector<VoiceParticipant>& participants,
                               std::chrono::system_clock::time_point now,
                               std::chrono::seconds tokenLifetime) {
    return {
        {"token", mintLiveKitToken(grantFor(admission, participant), media.credentials, now, tokenLifetime)},
        {"url", media.url},
        {"participants", participantsJson(participants)},
        {"canPublishMicrophone", admission.canPublishMicrophone},
        {"canShareScreen", admission.canShareScreen},
    };
}

}  // namespace parlune::service::voice
