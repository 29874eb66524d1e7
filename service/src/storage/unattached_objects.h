#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "storage/object_store.h"

namespace parlune::service::storage {

// Uploaded objects that no domain has taken into use yet. Each has a small marker under
// <data>/objects/unattached/ with its key and the time it was stored, written before the object commits;
// taking the object into use removes the marker. A sweep reads only the markers, never every object, and
// objects without one (in use, or stored before markers existed) are never swept.
class UnattachedObjects {
  public:
    UnattachedObjects(const std::filesystem::path& dataFolder, ObjectStore& objects);

    // Before the object under `key` commits: it counts as unattached from `storedAt` (Unix seconds).
    std::expected<void, StoreError> add(std::string_view key, std::int64_t storedAt);
    // The object is in use and stays. NotFound when nothing is stored under the key (never uploaded, or
    // swept already). Attaching twice is harmless.
    std::expected<ObjectMeta, StoreError> attach(std::string_view key);
    // Removes, with its record, every unattached object stored `lifetime` or longer before `now`; answers
    // how many went.
    std::size_t expire(std::int64_t now, std::chrono::seconds lifetime);

  private:
    [[nodiscard]] std::filesystem::path markerFor(std::string_view key) const;

    std::filesystem::path folder_;
    ObjectStore& objects_;
    std::mutex mutex_;  // an attach and the expiry of the same object never interleave
};

}  // namespace parlune::service::storage
