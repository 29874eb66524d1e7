#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "auth/clock.h"
#include "storage/access_url.h"
#include "storage/object_store.h"
#include "storage/policy.h"
#include "storage/unattached_objects.h"
#include "storage/upload_allowance.h"

namespace parlune::service::storage {

// What the upload service and the storage routes share: the objects on disk and which of them are not in
// use yet, the two signers (keys derived from the storage secret, one per purpose), the users' upload
// allowance and the clock their expiries are read against.
struct StorageBackend {
    StorageBackend(const std::filesystem::path& dataFolder, std::string_view storageSecret,
                   auth::WallClock wallClock, UploadLimits limits = {})
        : objects(dataFolder),
          unattached(dataFolder, objects),
          policies(storageSecret),
          links(storageSecret),
          allowance(limits),
          clock(std::move(wallClock)) {}

    [[nodiscard]] std::int64_t nowSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock().time_since_epoch()).count();
    }

    ObjectStore objects;
    UnattachedObjects unattached;
    PolicySigner policies;
    AccessUrlSigner links;
    UploadAllowance allowance;
    auth::WallClock clock;
};

}  // namespace parlune::service::storage
