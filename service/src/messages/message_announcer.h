#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "hub/hub_service.h"
#include "servers/channel_access.h"

namespace parlune::service::messages {

// Tells everyone who may see a channel about one of its messages (NewMessage, MessageUpdated,
// MessageDeleted): every device of each viewer once, whether or not they have the channel open, since
// clients count unread messages from this. The channel's group would reach some devices twice.
class MessageAnnouncer {
  public:
    MessageAnnouncer(std::shared_ptr<servers::ChannelAccessResolver> access,
                     std::shared_ptr<hub::HubService> hub)
        : access_(std::move(access)), hub_(std::move(hub)) {}

    // Nothing without a hub. A failure is logged only: the change is stored and shows with the next page.
    void announce(std::int64_t channelId, std::string_view event, const boost::json::object& payload) const;
    // The same to viewers the caller has already worked out (who may view is asked once per message).
    void announceTo(const std::vector<std::int64_t>& viewers, std::string_view event,
                    const boost::json::object& payload) const;

  private:
    std::shared_ptr<servers::ChannelAccessResolver> access_;
    std::shared_ptr<hub::HubService> hub_;
};

}  // namespace parlune::service::messages
