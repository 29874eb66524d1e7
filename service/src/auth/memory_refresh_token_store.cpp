/*
 * Keeps refresh token records in a map keyed by token hash. Each operation holds the one mutex
 * from start to end, so threads see whole changes only, and nothing is written to disk.
 */
#include "auth/memory_refresh_token_store.h"

namespace parlune::service::auth {

std::expected<std::optional<RefreshTokenRecord>, StoreError> MemoryRefreshTokenStore::findByHash(
    std::string_view tokenHash) {
    const std::lock_guard lock(mutex_);
    const auto found = byHash_.find(tokenHash);
    if (found == byHash_.end()) return std::optional<RefreshTokenRecord>{};
    // Hands out a copy, which later changes to the stored record do not affect.
    return std::optional<RefreshTokenRecord>{found->second};
}

std::expected<bool, StoreError> MemoryRefreshTokenStore::markUsed(std::string_view tokenHash) {
    const std::lock_guard lock(mutex_);
    const auto found = byHash_.find(tokenHash);
    // Test and change happen under one lock, so of two callers racing on a token only one gets
    // true.
    if (found == byHash_.end() || found->second.used) return false;
    found->second.used = true;
    return true;
}

std::expected<void, StoreError> MemoryRefreshTokenStore::insert(const RefreshTokenRecord& record) {
    const std::lock_guard lock(mutex_);
    // A duplicate hash leaves the existing record untouched.
    if (!byHash_.emplace(record.tokenHash, record).second) {
        return std::unexpected(StoreError{"refresh token hash already stored"});
    }
    return {};
}

std::expected<void, StoreError> MemoryRefreshTokenStore::revokeFamily(std::string_view familyId) {
    const std::lock_guard lock(mutex_);
    // Scans all records, since the map is not keyed by family; an unknown family changes nothing
    // and still succeeds.
    for (auto& [hash, record] : byHash_) {
        if (record.familyId == familyId) record.revoked = true;
    }
    return {};
}

}  // namespace parlune::service::auth
