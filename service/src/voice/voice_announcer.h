#pragma once

#include <memory>
#include <string_view>

#include "hub/hub_service.h"
#include "servers/channel_access.h"
#include "voice/voice_directory.h"
#include "voice/voice_presence.h"

namespace parlune::service::voice {

// Tells who may see a room that someone came or went: VoiceStateChanged to every member of the server
// who may view the channel, ConversationVoiceStateChanged to every member of the conversation, on each
// of their devices. Nothing without a hub; a failed lookup is logged only, since presence has changed
// either way and the next snapshot shows it.
class VoiceAnnouncer {
  public:
    VoiceAnnouncer(std::shared_ptr<servers::ChannelAccessResolver> access,
                   std::shared_ptr<VoiceDirectory> directory, std::shared_ptr<hub::HubService> hub)
        : access_(std::move(access)), directory_(std::move(directory)), hub_(std::move(hub)) {}

    void joined(const Seat& seat) const { announce(seat, "joined"); }
    void left(const Seat& seat) const { announce(seat, "left"); }

  private:
    void announce(const Seat& seat, std::string_view action) const;

    std::shared_ptr<servers::ChannelAccessResolver> access_;
    std::shared_ptr<VoiceDirectory> directory_;
    std::shared_ptr<hub::HubService> hub_;
};

}  // namespace parlune::service::voice
