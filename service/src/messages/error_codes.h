/*
 * Holds the machine-readable codes that error answers carry beside their status and readable text.
 * One code can stand for several causes, so the status and metadata may be needed to tell them
 * apart.
 */
#pragma once

#include <string_view>

namespace parlune::service::messages::error_code {

// The client's one text for a channel it cannot see, whether it is missing or hidden.
inline constexpr std::string_view kChannelNotFound = "voice.channel_not_found";
// Sent with 404 for a message missing from the path, and with 400 plus a "field" entry when a
// request body named it.
inline constexpr std::string_view kMessageNotFound = "messages.message_not_found";
// Covers both a missing channel permission, which is named in the metadata, and an attempt to
// change someone else's message, which has none.
inline constexpr std::string_view kOperationForbidden = "messages.operation_forbidden";
inline constexpr std::string_view kContentRequired = "messages.content_required";
inline constexpr std::string_view kContentInvalid = "messages.content_invalid";
inline constexpr std::string_view kReplyTargetNotFound = "messages.reply_target_not_found";
inline constexpr std::string_view kAttachmentLimitExceeded = "messages.attachment_limit_exceeded";
inline constexpr std::string_view kAttachmentFileNameInvalid = "messages.attachment_file_name_invalid";
inline constexpr std::string_view kAttachmentDuplicate = "messages.attachment_duplicate";
inline constexpr std::string_view kAttachmentUploadInvalid = "messages.attachment_upload_invalid";
inline constexpr std::string_view kAttachmentStorageUnavailable = "messages.attachment_storage_unavailable";
inline constexpr std::string_view kSlowmodeRateLimited = "messages.slowmode_rate_limited";
inline constexpr std::string_view kCommandTargetNotFound = "messages.command_target_not_found";
// Used for a missing slash, a missing name and over-long input; only the last adds "maxLength".
inline constexpr std::string_view kCommandFormatInvalid = "messages.command_format_invalid";
inline constexpr std::string_view kCommandNameMismatch = "messages.command_name_mismatch";
inline constexpr std::string_view kCommandValidationFailed = "messages.command_validation_failed";

}  // namespace parlune::service::messages::error_code
