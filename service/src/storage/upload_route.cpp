#include "storage/upload_route.h"

#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "storage/error_codes.h"
#include "storage/multipart.h"
#include "storage/upload_form.h"

namespace parlune::service::storage {

namespace {

namespace bhttp = boost::beast::http;

// "the file is empty" → "The file is empty."
std::string sentence(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
        out.front() = static_cast<char>(out.front() - 'a' + 'A');
    return out + ".";
}

http::ApiError formError(UploadFormError error) {
    const int status = httpStatusFor(error);
    const std::string_view code = status == 413   ? error_code::kUploadTooLarge
                                  : status == 403 ? error_code::kUploadForbidden
                                                  : error_code::kUploadInvalid;
    return {static_cast<bhttp::status>(status), std::string(code), sentence(describe(error)), {}};
}

// Keys being written right now. Together with the existence check it makes every key write-once, so a
// message that names an object can trust its size and type for as long as the object exists.
class KeysInFlight {
  public:
    // False when the key is already being written.
    bool claim(const std::string& key) {
        const std::scoped_lock lock(mutex_);
        return keys_.insert(key).second;
    }
    void release(const std::string& key) {
        const std::scoped_lock lock(mutex_);
        keys_.erase(key);
    }

  private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> keys_;
};

class Claim {
  public:
    Claim(KeysInFlight& keys, std::string key)
        : keys_(keys), key_(std::move(key)), held_(keys_.claim(key_)) {}
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() {
        if (held_) keys_.release(key_);
    }
    [[nodiscard]] bool held() const { return held_; }

  private:
    KeysInFlight& keys_;
    std::string key_;
    bool held_;
};

http::ApiError alreadyStored() {
    return {bhttp::status::conflict,
            std::string(error_code::kObjectExists),
            "A file is already stored under this key; request a new upload session.",
            {}};
}

http::HandlerResult acceptUpload(StorageBackend& backend, KeysInFlight& inFlight,
                                 const http::Request& request) {
    const auto parts = parseFormData(request.header("Content-Type"), request.body());
    if (!parts) {
        return std::unexpected(http::ApiError{
            bhttp::status::bad_request,
            std::string(error_code::kUploadInvalid),
            "The body is not a valid multipart form: " + std::string(describe(parts.error())) + ".",
            {}});
    }
    const auto accepted = checkUploadForm(*parts, backend.policies, backend.nowSeconds());
    if (!accepted) return std::unexpected(formError(accepted.error()));

    const UploadPolicy& policy = accepted->policy;
    const Claim claim(inFlight, policy.key);
    if (!claim.held()) return std::unexpected(alreadyStored());
    const auto existing = backend.objects.locate(policy.key);
    if (existing) return std::unexpected(alreadyStored());
    if (existing.error() != StoreError::NotFound) {
        std::cerr << "[storage] could not look up " << policy.key << ": " << describe(existing.error())
                  << '\n';
        return std::unexpected(http::ApiError::internal());
    }

    // The stored type is the signed one, never what the file part claims. An empty file name falls back to
    // the name inside the key.
    const FormPart& file = *accepted->file;
    std::string fileName = file.fileName.value_or("");
    if (fileName.empty()) fileName = policy.key.substr(policy.key.rfind('/') + 1);
    const auto stored =
        backend.objects.put(policy.key, file.content, ObjectMeta{policy.contentType, fileName, 0});
    if (!stored) {
        std::cerr << "[storage] could not store " << policy.key << ": " << describe(stored.error()) << '\n';
        return std::unexpected(http::ApiError::internal());
    }
    return http::Response::noContent();
}

}  // namespace

void registerUploadRoute(http::Router& router, std::shared_ptr<StorageBackend> backend,
                         std::size_t maxUploadBytes) {
    auto inFlight = std::make_shared<KeysInFlight>();
    router.add(bhttp::verb::post, "/storage/uploads",
               [backend = std::move(backend), inFlight](http::Request& request) {
                   return acceptUpload(*backend, *inFlight, request);
               },
               {http::Access::anonymous, maxUploadBytes + kUploadFormOverheadBytes});
}

}  // namespace parlune::service::storage
