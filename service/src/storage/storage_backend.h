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

namespace parlune::service::storage {

// What the upload service and the storage routes share: the objects on disk, the two signers (keys
// derived from the storage secret, one per purpose) and the clock their expiries are read against.
struct StorageBackend {
    StorageBackend(const std::filesystem::path& dataFolder, std::string_view storageSecret,
                   auth::WallClock wallClock)
        : objects(dataFolder), policies(storageSecret), links(storageSecret), clock(std::move(wallClock)) {}

    [[nodiscard]] std::int64_t nowSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock().time_since_epoch()).count();
    }

    ObjectStore objects;
    PolicySigner policies;
    AccessUrlSigner links;
    auth::WallClock clock;
};

}  // namespace parlune::service::storage
