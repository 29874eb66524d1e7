#pragma once

#include <map>
#include <mutex>

#include "auth/refresh_family.h"

namespace parlune::service::auth {

// Refresh tokens held in memory: for tests and for runs that need no persistence. Thread-safe.
class MemoryRefreshTokenStore final : public RefreshTokenStore {
  public:
    std::expected<std::optional<RefreshTokenRecord>, StoreError> findByHash(
        std::string_view tokenHash) override;
    std::expected<bool, StoreError> markUsed(std::string_view tokenHash) override;
    std::expected<void, StoreError> insert(const RefreshTokenRecord& record) override;
    std::expected<void, StoreError> revokeFamily(std::string_view familyId) override;

  private:
    std::mutex mutex_;
    std::map<std::string, RefreshTokenRecord, std::less<>> byHash_;
};

}  // namespace parlune::service::auth
