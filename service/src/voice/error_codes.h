#pragma once

#include <string_view>

namespace parlune::service::voice::error_code {

inline constexpr std::string_view kChannelNotFound = "voice.channel_not_found";
inline constexpr std::string_view kChannelTypeInvalid = "voice.channel_type_invalid";
inline constexpr std::string_view kJoinBlockedByTimeout = "voice.join_blocked_by_timeout";
// A block between the two members of a direct conversation closes its call.
inline constexpr std::string_view kConversationCallBlocked = "voice.conversation_call_blocked";
// No media service is configured (no LiveKit credentials): nobody can be admitted.
inline constexpr std::string_view kMediaUnavailable = "voice.media_unavailable";

// Moving members is a moderation action; the client reads these under moderation.
inline constexpr std::string_view kMemberNotFound = "moderation.member_not_found";
inline constexpr std::string_view kMoveTargetChannelInvalid = "moderation.move_target_channel_invalid";
inline constexpr std::string_view kMoveTargetChannelNotFound = "moderation.move_target_channel_not_found";
inline constexpr std::string_view kMoveTargetMemberNotInVoice = "moderation.move_target_member_not_in_voice";

}  // namespace parlune::service::voice::error_code
