#pragma once

// A voice room (a server voice channel or a conversation's call) and one person in it.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parlune::service::voice {

enum class RoomScope { channel, conversation };

struct VoiceRoom {
    RoomScope scope = RoomScope::channel;
    std::int64_t id = 0;        // the channel or the conversation
    std::int64_t serverId = 0;  // the channel's server; 0 for a conversation call

    static VoiceRoom channel(std::int64_t channelId, std::int64_t serverId) {
        return {RoomScope::channel, channelId, serverId};
    }
    static VoiceRoom conversation(std::int64_t conversationId) {
        return {RoomScope::conversation, conversationId, 0};
    }

    // The media room's name: "channel:<id>" or "conversation:<id>", with the API's ids.
    [[nodiscard]] std::string name() const;

    // The scope and id name a room; the server only describes a channel's.
    bool operator==(const VoiceRoom& other) const { return scope == other.scope && id == other.id; }
};

struct VoiceParticipant {
    std::int64_t userId = 0;
    std::string displayName;
    std::optional<std::string> avatarUrl;
};

// {userId, displayName, avatarUrl}: the entries of the room lists the client reads.
boost::json::object participantJson(const VoiceParticipant& participant);
boost::json::array participantsJson(const std::vector<VoiceParticipant>& participants);

}  // namespace parlune::service::voice
