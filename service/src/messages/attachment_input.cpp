/*
 * Turns the attachment list of a message body into records ready to store, or into an error that
 * points at the entry at fault. resolveAttachments reads the keys and names, looks up each upload
 * in storage, then asks the repository which keys messages already hold; it changes nothing in
 * storage. keepAttachments is the later, separate step that claims the files. The error helpers
 * give both steps the same codes and metadata.
 */
#include "messages/attachment_input.h"

#include <algorithm>
#include <set>

#include "http/json_util.h"
#include "http/text.h"
#include "messages/channel_gate.h"
#include "messages/error_codes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;

constexpr std::size_t kMaxFileNameBytes = 255;

// The index is the entry's zero-based place in the request's list, so a client can mark the file
// concerned.
ApiError attachmentError(std::string_view code, std::string message, std::size_t index) {
    return {verb::status::bad_request,
            std::string(code),
            std::move(message),
            {{"field", "attachments"}, {"index", index}}};
}

// A name shown to readers and offered when saving: not blank, valid text without control characters,
// and no path separators, so a save dialog never reads it as a folder.
std::optional<std::string> usableFileName(std::string_view name) {
    const std::string trimmed(http::trimWhitespace(name));
    // The limit counts bytes after trimming, not characters, so a name in a non-Latin script
    // reaches it with fewer characters.
    if (trimmed.empty() || trimmed.size() > kMaxFileNameBytes || trimmed == "." || trimmed == "..") return {};
    if (!http::utf16Length(trimmed)) return {};
    const bool unsafe = std::ranges::any_of(trimmed, [](char c) {
        // Plain char may be signed: byte 0xC3 would then be -61, fall below 0x20 and reject names
        // with accented letters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
    });
    if (unsafe) return {};
    return trimmed;
}

struct NamedKey {
    std::string objectKey;
    std::string fileName;
};

std::expected<std::vector<NamedKey>, ApiError> readNamedKeys(const boost::json::object& body) {
    std::vector<NamedKey> named;
    const auto* list = body.if_contains("attachments");
    // No list is a normal message without files, not an error.
    if (!list || list->is_null()) return named;
    if (!list->is_array())
        return std::unexpected(ApiError::validation("attachments", "attachments must be a list."));
    const auto& items = list->get_array();
    if (items.size() > kMaxAttachments) {
        auto error = attachmentError(error_code::kAttachmentLimitExceeded,
                                     "A message carries at most 5 files.", kMaxAttachments);
        // The limit concerns the whole list, so the index passed above is only a filler and gives
        // way to the allowed maximum.
        error.metadata.erase("index");
        error.metadata["maxAttachments"] = kMaxAttachments;
        return std::unexpected(std::move(error));
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto* item = items[index].if_object();
        if (!item)
            return std::unexpected(ApiError::validation("attachments", "Each attachment must be an object."));
        auto key = http::requireString(*item, "objectKey");
        if (!key)
            return std::unexpected(attachmentError(error_code::kAttachmentUploadInvalid,
                                                   "Each attachment needs its object key.", index));
        const auto* rawName = item->if_contains("fileName");
        // A missing or non-string name ends in the same error as an unusable one.
        const auto name =
            rawName && rawName->is_string() ? usableFileName(rawName->get_string()) : std::nullopt;
        if (!name)
            return std::unexpected(attachmentError(error_code::kAttachmentFileNameInvalid,
                                                   "Each file needs a usable name.", index));
        named.push_back({std::move(*key), *name});
    }
    return named;
}

}  // namespace

// Upload sessions are created under this prefix, and resolveAttachments hands the one it is given
// to findUploaded. Both must be built alike, or finished uploads are not recognised.
std::string attachmentKeyPrefix(std::int64_t channelId, std::int64_t userId) {
    return "attachments/" + http::idToString(channelId) + "/" + http::idToString(userId);
}

storage::UploadRules attachmentUploadRules() {
    return {kMaxAttachmentBytes, {}, false};
}

// Goes through the files in order and stops at the first failure. uploads may be null only for an
// empty list; resolveAttachments already refuses files when there is no storage service.
std::expected<void, ApiError> keepAttachments(const std::vector<NewAttachment>& attachments,
                                              storage::UploadService* uploads) {
    for (std::size_t index = 0; index < attachments.size(); ++index) {
        auto kept = uploads->attach(attachments[index].objectKey);
        if (kept) continue;
        // Only a bad_request is reworded as a problem with this file; other failures keep their
        // status and message.
        if (kept.error().status != verb::status::bad_request) return std::unexpected(kept.error());
        return std::unexpected(attachmentError(error_code::kAttachmentUploadInvalid,
                                               "This file is no longer stored; upload it again.", index));
    }
    return {};
}

// Serves both a key repeated within one request and a key that an earlier message holds.
ApiError attachmentDuplicate(std::size_t index) {
    return attachmentError(error_code::kAttachmentDuplicate, "This file is already attached to a message.",
                           index);
}

ApiError storageUnavailable() {
    return {verb::status::service_unavailable,
            std::string(error_code::kAttachmentStorageUnavailable),
            "File storage is not available.",
            {}};
}

std::expected<std::vector<NewAttachment>, ApiError> resolveAttachments(const boost::json::object& body,
                                                                       const std::string& keyPrefix,
                                                                       const storage::UploadService* uploads,
                                                                       MessageRepository& messages) {
    auto named = readNamedKeys(body);
    if (!named) return std::unexpected(named.error());
    std::vector<NewAttachment> attachments;
    // Returning here lets messages without files through even when no storage service is set up.
    if (named->empty()) return attachments;
    if (!uploads) return std::unexpected(storageUnavailable());

    // Holds views of the strings in named, which must not change while this set is in use.
    std::set<std::string_view> seen;
    std::vector<std::string> keys;
    for (std::size_t index = 0; index < named->size(); ++index) {
        const auto& [key, fileName] = (*named)[index];
        // Reports the repeat, not the first use: keys a, b, a give index 2.
        if (!seen.insert(key).second) return std::unexpected(attachmentDuplicate(index));
        auto stored = uploads->findUploaded(key, keyPrefix);
        if (!stored) {
            // Anything but "not uploaded here" is the storage's own failure and keeps its answer.
            if (stored.error().status != verb::status::bad_request) return std::unexpected(stored.error());
            return std::unexpected(attachmentError(error_code::kAttachmentUploadInvalid,
                                                   "This file was not uploaded for this channel.", index));
        }
        keys.push_back(key);
        // Key and name come from the request, the rest from storage. The last value marks images
        // by their stored content type.
        attachments.push_back({key, fileName, stored->contentType, static_cast<std::int64_t>(stored->size),
                               stored->contentType.starts_with("image/")});
    }
    // One lookup for all the keys, made only after each has passed the storage check.
    auto taken = messages.attachedKeys(keys);
    if (!taken) return std::unexpected(storageFailed(taken.error()));
    if (!taken->empty()) {
        // keys has the same order as the request, so a position in it is the index to report: for
        // keys a, b, c with b taken, that is 1. If several are taken, only the first one returned
        // is named.
        const auto position = std::ranges::find(keys, taken->front()) - keys.begin();
        return std::unexpected(attachmentDuplicate(static_cast<std::size_t>(position)));
    }
    return attachments;
}

}  // namespace parlune::service::messages
