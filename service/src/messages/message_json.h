#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

#include "messages/message_repository.h"

namespace parlune::service::messages {

// The Message the client reads. Attachments, reactions, polls, link previews and forwarding are not
// stored yet, so they answer empty.
boost::json::object messageJson(const MessageRow& message);

// The ChannelReadState the client reads.
boost::json::object readStateJson(std::int64_t channelId, const std::optional<ReadMarkerRow>& marker,
                                  const UnreadRow& unread);

}  // namespace parlune::service::messages
