/*
 * Tracks stored objects that nothing uses yet through one JSON marker file per object, named after
 * the digest of its key. add writes the marker, attach removes it once the object is in use, and
 * expire walks the marker folder and deletes the objects whose markers have grown too old. attach
 * and expire take the same mutex around their decisive steps, so an object is either attached or
 * expired, not both.
 */
#include "storage/unattached_objects.h"

#include <boost/json.hpp>
#include <iostream>
#include <string>

#include "storage/atomic_file.h"

namespace parlune::service::storage {

namespace {

namespace json = boost::json;

constexpr std::string_view kMarkerExtension = ".json";

struct Marker {
    std::string key;
    std::int64_t storedAt = 0;
};

// A marker whose key is valid and is the one its file is named after; InvalidKey for anything else.
std::expected<Marker, StoreError> readMarker(const std::filesystem::path& file) {
    // Io is kept apart from InvalidKey because expire retries after the first and deletes the
    // marker after the second.
    const auto text = readWholeFile(file);
    if (!text) return std::unexpected(StoreError::Io);
    boost::system::error_code ec;
    const json::value parsed = json::parse(*text, ec);
    const json::object* object = ec ? nullptr : parsed.if_object();
    const json::value* key = object != nullptr ? object->if_contains("key") : nullptr;
    const json::value* storedAt = object != nullptr ? object->if_contains("storedAt") : nullptr;
    // Only integers pass: 1700000000 is accepted, 1700000000.0 parses as a double and is refused.
    if (key == nullptr || !key->is_string() || storedAt == nullptr || !storedAt->is_int64())
        return std::unexpected(StoreError::InvalidKey);
    Marker marker{std::string(key->get_string()), storedAt->get_int64()};
    // Without the name check, a copied or renamed marker could expire an object whose own marker
    // attach had already removed.
    if (!isValidObjectKey(marker.key) ||
        file.filename().string() != objectKeyDigest(marker.key) + std::string(kMarkerExtension)) {
        return std::unexpected(StoreError::InvalidKey);
    }
    return marker;
}

}  // namespace

UnattachedObjects::UnattachedObjects(const std::filesystem::path& dataFolder, ObjectStore& objects)
    : folder_(dataFolder / "objects" / "unattached"), objects_(objects) {}

std::filesystem::path UnattachedObjects::markerFor(std::string_view key) const {
    return folder_ / (objectKeyDigest(key) + std::string(kMarkerExtension));
}

std::expected<void, StoreError> UnattachedObjects::add(std::string_view key, std::int64_t storedAt) {
    if (!isValidObjectKey(key)) return std::unexpected(StoreError::InvalidKey);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return std::unexpected(StoreError::Io);
    const std::string text = json::serialize(json::object{{"key", key}, {"storedAt", storedAt}});
    if (!writeFileAtomically(markerFor(key), text)) return std::unexpected(StoreError::Io);
    return {};
}

std::expected<ObjectMeta, StoreError> UnattachedObjects::attach(std::string_view key) {
    // Held from the lookup to the marker's removal; otherwise a sweep could delete the object
    // after locate had found it.
    const std::scoped_lock lock(mutex_);
    auto location = objects_.locate(key);
    if (!location) return std::unexpected(location.error());
    std::error_code ec;
    // remove answers false with no error when there is no marker, which is how a second attach
    // still succeeds.
    if (std::filesystem::remove(markerFor(key), ec)) {
        // Durable before anyone relies on it: a marker back after a crash would expire an object in use.
        if (!syncDirectory(folder_)) return std::unexpected(StoreError::Io);
    } else if (ec) {
        return std::unexpected(StoreError::Io);
    }
    return std::move(location->meta);
}

std::size_t UnattachedObjects::expire(std::int64_t now, std::chrono::seconds lifetime) {
    std::size_t expired = 0;
    std::error_code ec;
    // If the folder does not exist yet, ec is set, the loop is skipped and the answer is 0.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        // Skips the temporary files of markers being written.
        if (file.extension().string() != kMarkerExtension || file.filename().string().starts_with('.'))
            continue;
        const auto marker = readMarker(file);
        if (!marker && marker.error() == StoreError::Io) continue;  // tried again on the next sweep
        if (!marker) {
            // Names no object it could expire; dropping it keeps whatever it meant to track.
            std::cerr << "[storage] dropping the unreadable marker " << file.filename().string() << '\n';
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            continue;
        }
        // With now 1000 and a lifetime of 300, a marker from 700 expires and one from 701 stays.
        if (marker->storedAt > now - lifetime.count()) continue;

        // Taken per marker, so an attach waits for one removal at most and not for the whole
        // sweep. The marker was read without the lock, hence the second look at the file below.
        const std::scoped_lock lock(mutex_);
        std::error_code gone;
        if (!std::filesystem::exists(file, gone)) continue;  // attached meanwhile
        // The object goes before its marker. A stop between the two leaves a marker whose object
        // is NotFound on the next sweep, which then clears it; the other order would leave an
        // object that no sweep looks at.
        const auto removed = objects_.remove(marker->key);
        if (!removed && removed.error() == StoreError::Io) {
            std::cerr << "[storage] could not remove the unattached object " << marker->key << '\n';
            continue;  // tried again on the next sweep
        }
        std::filesystem::remove(file, gone);
        // An object that was already missing loses its marker but is not counted.
        if (removed) ++expired;
    }
    return expired;
}

}  // namespace parlune::service::storage
