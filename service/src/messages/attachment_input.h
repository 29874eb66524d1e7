#pragma once

// The files of a message being sent: the client uploads each one first through a session of this
// channel, then names the object keys in the message body.

#include <boost/json/object.hpp>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "http/api_error.h"
#include "messages/message_repository.h"
#include "storage/upload_service.h"

namespace parlune::service::messages {

inline constexpr std::size_t kMaxAttachments = 5;
inline constexpr std::uint64_t kMaxAttachmentBytes = 26'214'400;  // 25 MiB

// Where one member's uploads for one channel live. Made by the service, so a key from another member or
// another channel never checks out.
std::string attachmentKeyPrefix(std::int64_t channelId, std::int64_t userId);

storage::UploadRules attachmentUploadRules();

// The files named by `attachments` (absent or null: none), checked in full before anything is stored:
// at most kMaxAttachments, each with a usable file name, each key once, uploaded under `keyPrefix` and
// not held by a message yet. Type and size come from the stored object.
std::expected<std::vector<NewAttachment>, http::ApiError> resolveAttachments(
    const boost::json::object& body, const std::string& keyPrefix, const storage::UploadService* uploads,
    MessageRepository& messages);

// Marks the files as in use so they are kept; an upload nothing uses is removed after a while. Call it once
// every other check has passed, just before the message is stored.
std::expected<void, http::ApiError> keepAttachments(const std::vector<NewAttachment>& attachments,
                                                    storage::UploadService* uploads);

http::ApiError attachmentDuplicate(std::size_t index);
http::ApiError storageUnavailable();

}  // namespace parlune::service::messages
