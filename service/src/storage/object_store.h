#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/atomic_file.h"

namespace parlune::service::storage {

inline constexpr std::size_t kMaxObjectKeyLength = 512;

// Object keys are made by the service ("attachments/<id>/<name>"): segments of ASCII letters, digits,
// '.', '_' and '-' joined by '/', none empty, "." or "..". Anything else is refused before any file
// call, and the on-disk path never contains the key anyway.
bool isValidObjectKey(std::string_view key);

// A fresh key "<prefix>/<random id>/<name>", the name reduced to the characters a key allows.
std::string makeObjectKey(std::string_view prefix, std::string_view fileName);

// The SHA-256 of a key in hex: the name an object's files go by, so a key never becomes a path.
std::string objectKeyDigest(std::string_view key);

struct ObjectMeta {
    std::string contentType;
    std::string fileName;
    std::uint64_t size = 0;
};

struct StoredObject {
    ObjectMeta meta;
    std::string bytes;
};

struct ObjectLocation {
    ObjectMeta meta;
    std::filesystem::path contentPath;  // for serving straight from the file
};

enum class StoreError { InvalidKey, NotFound, Io };

std::string_view describe(StoreError error);

// Objects live under <data>/objects/<2 hex>/<sha-256 of the key>: a ".json" record (content type,
// original name, size, and the content file's name) and the content file. The record is written last
// and atomically, so it is the commit point: an object exists exactly when its record does, and a
// replaced object is never seen half old, half new. Content on its way in is staged under
// <data>/objects/incoming and only moved beside its record once whole.
class ObjectStore {
  public:
    explicit ObjectStore(const std::filesystem::path& dataFolder);

    // A file to write new content into, for commit().
    std::expected<StagedFile, StoreError> stage();
    // Stores or replaces the object with the staged content; meta.size is taken from it.
    std::expected<void, StoreError> commit(std::string_view key, StagedFile content, ObjectMeta meta);
    // stage() and commit() for content already in memory.
    std::expected<void, StoreError> put(std::string_view key, std::string_view bytes, ObjectMeta meta);
    [[nodiscard]] std::expected<StoredObject, StoreError> get(std::string_view key) const;
    [[nodiscard]] std::expected<ObjectLocation, StoreError> locate(std::string_view key) const;
    std::expected<void, StoreError> remove(std::string_view key);
    // Removes staged files untouched since `before`: what a stopped process left half written. Answers how
    // many went.
    std::size_t removeStagedBefore(std::filesystem::file_time_type before);

  private:
    [[nodiscard]] std::filesystem::path stagingFolder() const { return root_ / "incoming"; }

    std::filesystem::path root_;
};

}  // namespace parlune::service::storage
