#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "storage/storage_backend.h"
#include "storage/upload_service.h"

namespace parlune::service::storage {

// How long a presigned upload stays usable once handed out.
inline constexpr std::chrono::minutes kUploadPolicyLifetime{15};

// The upload service over the service's own object store.
//
// Limits: a session allows exactly the declared size at most (so a client cannot announce a small
// file and send a large one), and the declared size may not pass the rules' limit nor the configured
// upload limit (a session the server would refuse anyway is refused at once).
// Visibility: public sessions get keys under kPublicKeyPrefix, which the object route serves to anyone;
// all other keys are served only through signed access links.
// Upkeep: each session counts against its user's allowance (StorageBackend::allowance), and a stored
// object stays unattached until attach(); the storage sweep removes those that wait too long.
class DiskUploadService final : public UploadService {
  public:
    DiskUploadService(std::shared_ptr<StorageBackend> backend, std::string publicOrigin,
                      std::uint64_t maxUploadBytes);

    std::expected<UploadSession, http::ApiError> createSession(std::int64_t ownerId,
                                                               std::string_view keyPrefix,
                                                               const UploadRequest& request,
                                                               const UploadRules& rules) override;
    [[nodiscard]] std::expected<ObjectMeta, http::ApiError> findUploaded(
        std::string_view objectKey, std::string_view keyPrefix) const override;
    std::expected<void, http::ApiError> attach(std::string_view objectKey) override;
    [[nodiscard]] std::string publicUrl(std::string_view objectKey) const override;
    [[nodiscard]] std::string accessUrl(std::string_view objectKey,
                                        std::chrono::seconds lifetime) const override;
    void remove(std::string_view objectKey) override;

  private:
    std::shared_ptr<StorageBackend> backend_;
    std::string publicOrigin_;
    std::uint64_t maxUploadBytes_;
};

}  // namespace parlune::service::storage
