/*
 * Keeps objects on disk as pairs of files: a JSON record, found through the digest of the key, and
 * a content file that the record names. New content is staged first, then moved beside the record,
 * and becomes visible only when the record is written. Readers go from key to record to content,
 * so changes are ordered to keep a record from pointing at content that is not there. The files
 * themselves are the only state shared between calls.
 */
#include "storage/object_store.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <utility>

#include "storage/atomic_file.h"
#include "util/hex.h"

namespace parlune::service::storage {

namespace {

namespace json = boost::json;

constexpr std::size_t kMaxNameInKey = 100;

// The slash is missing on purpose: it separates segments in a key and must not appear in a content
// file name.
bool isKeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '-';
}

// contentFile is a bare file name, resolved against the shard folder that holds the record.
struct Record {
    ObjectMeta meta;
    std::string contentFile;
};

struct Paths {
    std::filesystem::path shard;
    std::filesystem::path record;
    std::string digest;
};

// The key itself never becomes a path. A digest beginning with ab gives the folder ab under the
// root, and in it the record named by the full digest plus ".json".
Paths pathsFor(const std::filesystem::path& root, std::string_view key) {
    std::string digest = objectKeyDigest(key);
    std::filesystem::path shard = root / digest.substr(0, 2);
    std::filesystem::path record = shard / (digest + ".json");
    return Paths{std::move(shard), std::move(record), std::move(digest)};
}

std::string serialise(std::string_view key, const Record& record) {
    return json::serialize(json::object{{"key", key},
                                        {"contentType", record.meta.contentType},
                                        {"fileName", record.meta.fileName},
                                        {"size", record.meta.size},
                                        {"contentFile", record.contentFile}});
}

std::expected<Record, StoreError> readRecord(const Paths& paths, std::string_view key) {
    std::error_code exists;
    if (!std::filesystem::exists(paths.record, exists)) {
        // A set error code means that the file system could not tell, which must not be reported
        // as a missing object.
        return std::unexpected(exists ? StoreError::Io : StoreError::NotFound);
    }
    const auto text = readWholeFile(paths.record);
    if (!text) {
        // The record may vanish between the check above and this read, and that still counts as
        // not found.
        return std::unexpected(text.error() == std::errc::no_such_file_or_directory ? StoreError::NotFound
                                                                                    : StoreError::Io);
    }
    boost::system::error_code ec;
    const json::value parsed = json::parse(*text, ec);
    const json::object* object = ec ? nullptr : parsed.if_object();
    if (object == nullptr) return std::unexpected(StoreError::Io);
    const json::string* storedKey = object->contains("key") ? object->at("key").if_string() : nullptr;
    const json::string* contentType =
        object->contains("contentType") ? object->at("contentType").if_string() : nullptr;
    const json::string* fileName =
        object->contains("fileName") ? object->at("fileName").if_string() : nullptr;
    const json::string* contentFile =
        object->contains("contentFile") ? object->at("contentFile").if_string() : nullptr;
    const json::value* size = object->if_contains("size");
    // The stored key is compared with the requested one, so a record is used only for the key it
    // was written for. A missing or wrongly typed member makes the record unusable as a whole.
    if (storedKey == nullptr || *storedKey != key || contentType == nullptr || fileName == nullptr ||
        contentFile == nullptr || size == nullptr) {
        return std::unexpected(StoreError::Io);
    }
    // The content file is always "<digest>.<random>.blob" beside the record; never follow anything else.
    const std::string_view content = *contentFile;
    if (!content.starts_with(paths.digest + ".") || !content.ends_with(".blob") ||
        !std::ranges::all_of(content, isKeyChar)) {
        return std::unexpected(StoreError::Io);
    }
    // A size that is negative, fractional or not a number sets ec.
    const auto bytes = size->to_number<std::uint64_t>(ec);
    if (ec) return std::unexpected(StoreError::Io);
    return Record{ObjectMeta{std::string(*contentType), std::string(*fileName), bytes}, std::string(content)};
}

}  // namespace

std::string objectKeyDigest(std::string_view key) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return util::hexEncode(digest);
}

bool isValidObjectKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxObjectKeyLength) return false;
    std::size_t start = 0;
    // The <= matters for a trailing slash: for "a/" the second pass starts at 2, the size of the
    // key, finds an empty segment and refuses the key. For "a", start becomes 2 after the first
    // pass and the loop ends.
    while (start <= key.size()) {
        const std::size_t end = std::min(key.find('/', start), key.size());
        const std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == ".." ||
            !std::ranges::all_of(segment, isKeyChar)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string makeObjectKey(std::string_view prefix, std::string_view fileName) {
    // libsodium must be initialised before its random source is used, and repeated calls are
    // harmless. On failure the result is an empty key, which isValidObjectKey refuses.
    if (sodium_init() < 0) return {};
    std::string name;
    for (const char c : fileName) {
        if (name.size() == kMaxNameInKey) break;
        if (name.empty() && c == '.') continue;  // keeps "." and ".." out and hides nothing
        // Works byte by byte, so "..my file.txt" becomes "my_file.txt", and a letter of two UTF-8
        // bytes becomes two underscores.
        name += isKeyChar(c) ? c : '_';
    }
    if (name.empty()) name = "file";
    // The random segment keeps files of the same name apart. The prefix is taken as given, without
    // a trailing slash, since one is added here.
    return std::string(prefix) + "/" + util::randomHex(16) + "/" + name;
}

std::string_view describe(StoreError error) {
    switch (error) {
        case StoreError::InvalidKey:
            return "the object key is not valid";
        case StoreError::NotFound:
            return "no object is stored under this key";
        case StoreError::Io:
            return "the object store could not be read or written";
    }
    return "the object store failed";
}

ObjectStore::ObjectStore(const std::filesystem::path& dataFolder) : root_(dataFolder / "objects") {}

std::expected<StagedFile, StoreError> ObjectStore::stage() {
    std::error_code ec;
    std::filesystem::create_directories(stagingFolder(), ec);
    if (ec) return std::unexpected(StoreError::Io);
    auto staged = StagedFile::create(stagingFolder());
    if (!staged) return std::unexpected(StoreError::Io);
    return std::move(*staged);
}

std::expected<void, StoreError> ObjectStore::commit(std::string_view key, StagedFile content,
                                                    ObjectMeta meta) {
    if (!isValidObjectKey(key)) return std::unexpected(StoreError::InvalidKey);
    if (sodium_init() < 0) return std::unexpected(StoreError::Io);
    const Paths paths = pathsFor(root_, key);
    std::error_code ec;
    std::filesystem::create_directories(paths.shard, ec);
    if (ec) return std::unexpected(StoreError::Io);

    // Must be read before the new record replaces it, or the name of the old content file would be
    // lost.
    const auto previous = readRecord(paths, key);
    // The size comes from the staged bytes and overrides whatever the caller put in meta.
    meta.size = content.size();
    // A fresh name for each commit lets new content lie beside the old, which readers of the
    // current record may still be opening.
    const Record record{std::move(meta), paths.digest + "." + util::randomHex(16) + ".blob"};
    const std::filesystem::path contentPath = paths.shard / record.contentFile;
    if (!std::move(content).commit(contentPath)) {
        std::filesystem::remove(contentPath, ec);  // renamed in, but not durably
        return std::unexpected(StoreError::Io);
    }
    // This write is the switch: until it happens, lookups lead to the old content, afterwards to
    // the new.
    if (!writeFileAtomically(paths.record, serialise(key, record))) {
        std::filesystem::remove(contentPath, ec);
        return std::unexpected(StoreError::Io);
    }
    // The old content goes last, when no record names it any more. A failure here is ignored,
    // because the new object is already in place.
    if (previous) std::filesystem::remove(paths.shard / previous->contentFile, ec);
    return {};
}

std::expected<void, StoreError> ObjectStore::put(std::string_view key, std::string_view bytes,
                                                 ObjectMeta meta) {
    // commit checks the key as well, but checking here avoids staging a file for a key that will
    // be refused.
    if (!isValidObjectKey(key)) return std::unexpected(StoreError::InvalidKey);
    auto content = stage();
    if (!content) return std::unexpected(content.error());
    if (!content->append(bytes)) return std::unexpected(StoreError::Io);
    return commit(key, std::move(*content), std::move(meta));
}

std::expected<ObjectLocation, StoreError> ObjectStore::locate(std::string_view key) const {
    if (!isValidObjectKey(key)) return std::unexpected(StoreError::InvalidKey);
    const Paths paths = pathsFor(root_, key);
    auto record = readRecord(paths, key);
    if (!record) return std::unexpected(record.error());
    // Only the record has been read. The content file may be gone by the time the caller opens it,
    // which is why get can try twice.
    return ObjectLocation{std::move(record->meta), paths.shard / record->contentFile};
}

std::expected<StoredObject, StoreError> ObjectStore::get(std::string_view key) const {
    // A replacement removes the old content right after committing the new record: read once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto location = locate(key);
        if (!location) return std::unexpected(location.error());
        auto bytes = readWholeFile(location->contentPath);
        if (bytes) return StoredObject{std::move(location->meta), std::move(*bytes)};
        // Only a missing file is worth a second look at the record; other read errors end the
        // attempt at once.
        if (bytes.error() != std::errc::no_such_file_or_directory) return std::unexpected(StoreError::Io);
    }
    return std::unexpected(StoreError::Io);
}

std::expected<void, StoreError> ObjectStore::remove(std::string_view key) {
    if (!isValidObjectKey(key)) return std::unexpected(StoreError::InvalidKey);
    const Paths paths = pathsFor(root_, key);
    const auto record = readRecord(paths, key);
    if (!record) return std::unexpected(record.error());
    std::error_code ec;
    // The record goes first, so from here on lookups no longer find the object, even if removing
    // the content fails.
    if (!std::filesystem::remove(paths.record, ec) || ec) return std::unexpected(StoreError::Io);
    // Makes the removal durable before the content is deleted. Otherwise a crash could bring back
    // a record whose content is gone.
    if (!syncDirectory(paths.shard)) return std::unexpected(StoreError::Io);
    std::filesystem::remove(paths.shard / record->contentFile, ec);
    return {};
}

std::size_t ObjectStore::removeStagedBefore(std::filesystem::file_time_type before) {
    std::size_t removed = 0;
    std::error_code ec;
    // A staging folder that does not exist yet sets ec, so the loop is skipped and the result is
    // 0.
    for (std::filesystem::directory_iterator it(stagingFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec so that one file that vanishes or cannot be read is passed over
        // without ending the sweep.
        std::error_code fileError;
        const auto changed = it->last_write_time(fileError);
        // Files changed at or after the given time stay, as an upload may still be writing to
        // them.
        if (fileError || changed >= before) continue;
        if (std::filesystem::remove(it->path(), fileError)) ++removed;
    }
    return removed;
}

}  // namespace parlune::service::storage
