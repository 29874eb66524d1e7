/*
 * Publishes a message event to each viewer of a channel through the hub, either looking the
 * viewers up first or taking a list the caller already has.
 */
#include "messages/message_announcer.h"

#include <boost/json/array.hpp>
#include <iostream>

#include "http/json_util.h"

namespace parlune::service::messages {

void MessageAnnouncer::announce(std::int64_t channelId, std::string_view event,
                                const boost::json::object& payload) const {
    // Checked before the lookup too, so no viewers are worked out when there is nothing to publish
    // to.
    if (!hub_) return;
    auto viewers = access_->viewers(channelId);
    if (!viewers) {
        std::cerr << "[messages] " << event << " not announced: " << viewers.error().message << '\n';
        return;
    }
    announceTo(*viewers, event, payload);
}

void MessageAnnouncer::announceTo(const std::vector<std::int64_t>& viewers, std::string_view event,
                                  const boost::json::object& payload) const {
    if (!hub_) return;
    // The event takes an argument list, here holding the payload as its one element.
    const boost::json::array arguments{payload};
    for (const auto userId : viewers)
        hub_->publisher().publishToUser(http::idToString(userId), event, arguments);
}

}  // namespace parlune::service::messages
