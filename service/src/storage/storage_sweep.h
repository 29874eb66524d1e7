#pragma once

#include <chrono>
#include <memory>

#include "app/app_context.h"
#include "storage/storage_backend.h"

namespace parlune::service::storage {

// Staged files untouched this long were left by a process that stopped mid-upload: no request may take
// longer (read timeouts are capped at an hour).
inline constexpr std::chrono::hours kAbandonedStagingAge{2};

// One pass of upkeep: removes the unattached objects stored `unattachedLifetime` or longer ago, staged
// files abandoned mid-upload, and the upload allowances of users no longer uploading.
void sweepStorage(StorageBackend& backend, std::chrono::seconds unattachedLifetime);

// Runs sweepStorage every `interval` on the app's I/O context until shutdown.
void scheduleStorageSweeps(app::AppContext& context, std::shared_ptr<StorageBackend> backend,
                           std::chrono::seconds interval, std::chrono::seconds unattachedLifetime);

}  // namespace parlune::service::storage
