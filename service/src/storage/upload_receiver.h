#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "http/body_sink.h"
#include "storage/atomic_file.h"
#include "storage/multipart.h"
#include "storage/storage_backend.h"
#include "storage/upload_form.h"

namespace parlune::service::storage {

// Keys being written right now. Together with the existence check it makes every key write-once, so a
// message that names an object can trust its size and type for as long as the object exists.
class KeysInFlight {
  public:
    // False when the key is already being written.
    bool claim(const std::string& key);
    void release(const std::string& key);

  private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> keys_;
};

// One presigned upload, taken as its body arrives. The text fields come first; they are checked as soon as
// the file part begins, so a form without our signature is refused before any of the file is read. The
// file goes to a staged file as it arrives and is moved into place, as an unattached object, only when the
// form ends whole and within the policy's size. A body that breaks off or is refused leaves nothing behind.
class UploadReceiver final : public http::BodySink {
  public:
    // Room for the text fields ahead of the file: the policy, its signature, the key and the type.
    static constexpr std::size_t kMaxFieldBytes = std::size_t{16} << 10U;

    // The receiver for a body of this Content-Type, or the 400 for a body that is no form.
    static std::expected<std::unique_ptr<http::BodySink>, http::ApiError> open(
        std::shared_ptr<StorageBackend> backend, std::shared_ptr<KeysInFlight> inFlight,
        std::string_view contentType);

    UploadReceiver(std::shared_ptr<StorageBackend> backend, std::shared_ptr<KeysInFlight> inFlight,
                   FormDataReader reader);

    std::expected<void, http::ApiError> write(std::string_view piece) override;
    std::expected<http::Response, http::ApiError> finish() override;

  private:
    enum class Stage { Fields, File, AfterFile, Done };

    class Claim {
      public:
        Claim(KeysInFlight& keys, std::string key);
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim();
        [[nodiscard]] bool held() const { return held_; }

      private:
        KeysInFlight& keys_;
        std::string key_;
        bool held_;
    };

    std::expected<void, http::ApiError> pump(bool complete);
    std::expected<void, http::ApiError> take(const FormEvent& event);
    std::expected<void, http::ApiError> takeField(const FormEvent& event);
    std::expected<void, http::ApiError> startFile(const FormPart& part);
    std::expected<void, http::ApiError> takeFile(const FormEvent& event);

    std::shared_ptr<StorageBackend> backend_;
    std::shared_ptr<KeysInFlight> inFlight_;
    FormDataReader reader_;
    std::string pending_;  // body bytes the reader has not consumed yet
    Stage stage_ = Stage::Fields;
    std::vector<FormField> fields_;
    std::size_t fieldBytes_ = 0;
    std::optional<UploadPolicy> policy_;
    std::optional<StagedFile> file_;
    std::string fileName_;
    // Last, so it goes first: once the staged file is gone the key is free again.
    std::optional<Claim> claim_;
};

}  // namespace parlune::service::storage
