#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <optional>

#include "messages/message_repository.h"
#include "storage/upload_service.h"

namespace parlune::service::messages {

// How long the attachment URLs inside a Message stay readable: long enough for a session of reading,
// short enough that a copied link does not outlive it.
inline constexpr std::chrono::hours kAttachmentUrlLifetime{1};

// The Message the client reads, each attachment with a freshly signed URL (empty without a storage
// service). Reactions, polls, link previews and forwarding are not stored yet, so they answer empty.
// A bot's answer to a slash command names who ran it in `invokedBy` ({userId, username, displayName});
// it is null on every other message.
boost::json::object messageJson(const MessageRow& message, const storage::UploadService* uploads);

// The quoted message of a reply as the client reads it (ReplyReference); null without one.
boost::json::value replyJson(const std::optional<ReplyRow>& reply);

// The ChannelReadState the client reads.
boost::json::object readStateJson(std::int64_t channelId, const std::optional<ReadMarkerRow>& marker,
                                  const UnreadRow& unread);

}  // namespace parlune::service::messages
