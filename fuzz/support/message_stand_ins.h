/*
 * Gives the body readers an upload service and a message repository whose answers depend only on
 * the arguments passed. An object key in the input decides the outcome twice: its prefix settles
 * whether findUploaded accepts it, and its text settles whether attachedKeys reports it as held.
 * Neither class adds any state, so one object can serve many inputs and a failing input fails the
 * same way when run alone. Repository calls other than attachedKeys end in the same error.
 */
#pragma once

// Stand-ins for what the message routes consult besides the body, so a target can run the body readers
// without a database or stored files.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_repository.h"
#include "storage/upload_service.h"

namespace parlune::fuzz {

// Every well-placed key counts as uploaded, so the checks after it are reached.
class StandInUploads final : public service::storage::UploadService {
  public:
    // Opening an upload is refused whatever the arguments, since the readers only deal with keys
    // of uploads already made.
    std::expected<service::storage::UploadSession, service::http::ApiError> createSession(
        std::int64_t, std::string_view, const service::storage::UploadRequest&,
        const service::storage::UploadRules&) override {
        return std::unexpected(service::http::ApiError::internal());
    }
    [[nodiscard]] std::expected<service::storage::ObjectMeta, service::http::ApiError> findUploaded(
        std::string_view objectKey, std::string_view keyPrefix) const override {
        // The slash is part of the comparison, so with prefix "a/1" the key "a/1/x" passes, while
        // "a/12/x" and the bare "a/1" are refused with a validation error on objectKey.
        if (!objectKey.starts_with(std::string(keyPrefix) + "/"))
            return std::unexpected(service::http::ApiError::validation("objectKey", "not uploaded here"));
        // The same description comes back for every accepted key, whatever extension the key
        // carries, so results do not vary with the kind of file.
        return service::storage::ObjectMeta{"image/png", "stored.png", 1};
    }
    // Succeeds without recording anything: attaching the same key twice works both times, and
    // findUploaded answers as before.
    std::expected<void, service::http::ApiError> attach(std::string_view) override { return {}; }
    [[nodiscard]] std::string publicUrl(std::string_view) const override { return {}; }
    [[nodiscard]] std::string accessUrl(std::string_view, std::chrono::seconds) const override { return {}; }
    // Does nothing, so a removed key is still found afterwards.
    void remove(std::string_view) override {}
};

// Keys containing "taken" are held by a message already; nothing else is ever asked for.
class StandInMessages final : public service::messages::MessageRepository {
  public:
    // The aliases only shorten the signatures below. They must still name the same types as the
    // repository's own, or the overrides no longer compile.
    template <typename T>
    using Result = std::expected<T, service::db::DbError>;
    using Row = service::messages::MessageRow;

    Result<std::vector<std::string>> attachedKeys(const std::vector<std::string>& objectKeys) override {
        std::vector<std::string> taken;
        // The match is case-sensitive and may fall anywhere in the key, prefix included. Order and
        // duplicates are kept, so "p/taken", "p/b", "p/taken" gives "p/taken" twice, and an empty
        // result means that no key is held.
        std::ranges::copy_if(objectKeys, std::back_inserter(taken),
                             [](const std::string& key) { return key.contains("taken"); });
        return taken;
    }

    Result<std::vector<Row>> olderThan(std::int64_t, std::optional<std::int64_t>, std::int64_t) override {
        return unused();
    }
    Result<std::vector<Row>> newerThan(std::int64_t, std::int64_t, std::int64_t) override { return unused(); }
    // An error differs from an empty optional here: the latter would tell the caller that the
    // lookup worked and found no message.
    Result<std::optional<Row>> find(std::int64_t, std::int64_t) override { return unused(); }
    Result<Row> create(const service::messages::NewMessage&) override { return unused(); }
    Result<std::optional<service::messages::AttachmentRow>> findAttachment(std::int64_t, std::int64_t,
                                                                           std::int64_t) override {
        return unused();
    }
    Result<std::optional<Row>> edit(std::int64_t, std::int64_t, const std::string&,
                                    const std::string&) override {
        return unused();
    }
    // Returning false would pass for an ordinary answer, whereas the error shows that nothing was
    // looked up.
    Result<bool> markDeleted(std::int64_t, std::int64_t) override { return unused(); }
    Result<std::optional<std::string>> lastPostedAt(std::int64_t, std::int64_t) override { return unused(); }
    Result<std::vector<std::int64_t>> mentionableMembers(std::int64_t,
                                                         const std::vector<std::int64_t>&) override {
        return unused();
    }
    Result<std::vector<std::int64_t>> mentionedRoleMembers(std::int64_t,
                                                           const std::vector<std::int64_t>&) override {
        return unused();
    }
    Result<std::string> serverName(std::int64_t) override { return unused(); }
    Result<std::optional<service::messages::CommandDefinition>> findCommand(std::int64_t) override {
        return unused();
    }
    Result<std::vector<service::messages::UnreadRow>> unreadInServer(std::int64_t, std::int64_t) override {
        return unused();
    }
    Result<service::messages::UnreadRow> unreadInChannel(std::int64_t, std::int64_t) override {
        return unused();
    }
    Result<std::vector<service::messages::ReadMarkerRow>> markersInServer(std::int64_t,
                                                                          std::int64_t) override {
        return unused();
    }
    Result<std::optional<service::messages::ReadMarkerRow>> marker(std::int64_t, std::int64_t) override {
        return unused();
    }
    // Even a call with no value to return reports failure, so a write that is never stored cannot
    // look like a success.
    Result<void> markRead(std::int64_t, std::int64_t, std::int64_t, const std::string&) override {
        return unused();
    }

  private:
    // Returning std::unexpected rather than a full Result lets one helper serve every method,
    // because it converts to a Result of any value type, void included.
    static std::unexpected<service::db::DbError> unused() {
        return std::unexpected(service::db::DbError{0, "not part of the body readers"});
    }
};

}  // namespace parlune::fuzz
