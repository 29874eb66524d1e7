/*
 * Receives one multipart upload as a stream and stores its file. write collects the body's pieces
 * and pump turns them into form events, which take hands on according to stage_: first the text
 * fields, then the file, then the end of the form. The signed policy is checked when the file part
 * starts, before any of its content is staged. finish requires the form to be complete, then
 * writes the unattached marker, commits the staged file and settles the user's allowance. An error
 * at any step is returned to the caller as an ApiError.
 */
#include "storage/upload_receiver.h"

#include <iostream>
#include <utility>

#include "storage/error_codes.h"

namespace parlune::service::storage {

namespace {

namespace bhttp = boost::beast::http;

// "the file is empty" → "The file is empty."
std::string sentence(std::string_view text) {
    std::string out(text);
    // Changes ASCII letters only, without regard to the locale; empty text becomes a lone full
    // stop.
    if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
        out.front() = static_cast<char>(out.front() - 'a' + 'A');
    return out + ".";
}

http::ApiError formError(UploadFormError error) {
    // The error code is derived from the status, so the two cannot disagree when httpStatusFor
    // changes.
    const int status = httpStatusFor(error);
    const std::string_view code = status == 413   ? error_code::kUploadTooLarge
                                  : status == 403 ? error_code::kUploadForbidden
                                                  : error_code::kUploadInvalid;
    return {static_cast<bhttp::status>(status), std::string(code), sentence(describe(error)), {}};
}

http::ApiError notAForm(MultipartError error) {
    return {bhttp::status::bad_request,
            std::string(error_code::kUploadInvalid),
            "The body is not a valid multipart form: " + std::string(describe(error)) + ".",
            {}};
}

http::ApiError alreadyStored() {
    return {bhttp::status::conflict,
            std::string(error_code::kObjectExists),
            "A file is already stored under this key; request a new upload session.",
            {}};
}

// The key and the cause go to the log only; the client gets a general internal error.
http::ApiError storeFailed(std::string_view what, std::string_view key, StoreError error) {
    std::cerr << "[storage] could not " << what << ' ' << key << ": " << describe(error) << '\n';
    return http::ApiError::internal();
}

}  // namespace

bool KeysInFlight::claim(const std::string& key) {
    const std::scoped_lock lock(mutex_);
    // insert reports false when the key is already present, so of two simultaneous uploads exactly
    // one gets the claim.
    return keys_.insert(key).second;
}

void KeysInFlight::release(const std::string& key) {
    const std::scoped_lock lock(mutex_);
    keys_.erase(key);
}

// claim reads key_, and members are initialised in the order they are declared, so the class must
// declare keys_ and key_ ahead of held_.
UploadReceiver::Claim::Claim(KeysInFlight& keys, std::string key)
    : keys_(keys), key_(std::move(key)), held_(keys_.claim(key_)) {}

UploadReceiver::Claim::~Claim() {
    // A claim that lost must not release: that would free the key while the winner is still
    // uploading.
    if (held_) keys_.release(key_);
}

UploadReceiver::UploadReceiver(std::shared_ptr<StorageBackend> backend,
                               std::shared_ptr<KeysInFlight> inFlight, FormDataReader reader)
    : backend_(std::move(backend)), inFlight_(std::move(inFlight)), reader_(std::move(reader)) {}

std::expected<std::unique_ptr<http::BodySink>, http::ApiError> UploadReceiver::open(
    std::shared_ptr<StorageBackend> backend, std::shared_ptr<KeysInFlight> inFlight,
    std::string_view contentType) {
    auto reader = FormDataReader::open(contentType);
    if (!reader) return std::unexpected(notAForm(reader.error()));
    return std::make_unique<UploadReceiver>(std::move(backend), std::move(inFlight), std::move(*reader));
}

std::expected<void, http::ApiError> UploadReceiver::write(std::string_view piece) {
    if (stage_ == Stage::Done) return {};  // the epilogue after the closing boundary is ignored
    pending_.append(piece);
    return pump(false);
}

std::expected<http::Response, http::ApiError> UploadReceiver::finish() {
    // The last pump tells the reader that no more bytes will follow, so a form cut short is not
    // left waiting for more.
    if (auto pumped = pump(true); !pumped) return std::unexpected(pumped.error());
    if (stage_ != Stage::Done) return std::unexpected(notAForm(MultipartError::MissingFinalBoundary));
    // Checked ahead of the marker and the commit, so an empty file leaves neither behind.
    if (file_->size() == 0) return std::unexpected(formError(UploadFormError::EmptyFile));

    // The marker goes first: a stop between the two leaves a marker without an object, which the sweep
    // drops, never an object that nothing would ever expire.
    const std::string& key = policy_->key;
    if (auto marked = backend_->unattached.add(key, backend_->nowSeconds()); !marked)
        return std::unexpected(storeFailed("mark", key, marked.error()));
    // The stored type is the signed one, never what the file part claims.
    auto stored =
        backend_->objects.commit(key, std::move(*file_), ObjectMeta{policy_->contentType, fileName_, 0});
    file_.reset();
    if (!stored) return std::unexpected(storeFailed("store", key, stored.error()));
    // Settled only after a successful commit. When storing fails, the session stays open until it
    // expires.
    backend_->allowance.settle(key);
    return http::Response::noContent();
}

// Feeds the reader from pending_ until it needs more bytes, the form ends or an event is refused.
// used is the offset reached so far: with 100 bytes pending and events consuming 60 and 30, the
// last 10 stay for the next piece. Erasing once at the end also avoids shifting the buffer for
// each event.
std::expected<void, http::ApiError> UploadReceiver::pump(bool complete) {
    std::size_t used = 0;
    std::expected<void, http::ApiError> result;
    while (result && stage_ != Stage::Done) {
        const auto event = reader_.next(std::string_view(pending_).substr(used), complete);
        if (!event) {
            result = std::unexpected(notAForm(event.error()));
            break;
        }
        used += event->consumed;
        if (event->kind == FormEvent::Kind::NeedMore) break;
        result = take(*event);  // before the erase below: the event views into pending_
    }
    pending_.erase(0, used);
    return result;
}

std::expected<void, http::ApiError> UploadReceiver::take(const FormEvent& event) {
    switch (stage_) {
        case Stage::Fields:
            return takeField(event);
        case Stage::File:
            return takeFile(event);
        case Stage::AfterFile:
            // A second file part is reported as a duplicate; a part of another name means the file
            // did not come last.
            if (event.kind == FormEvent::Kind::PartStart) {
                return std::unexpected(formError(event.part.name == kFileField
                                                     ? UploadFormError::DuplicateField
                                                     : UploadFormError::FileNotLast));
            }
            if (event.kind == FormEvent::Kind::End) stage_ = Stage::Done;
            return {};
        case Stage::Done:
            return {};
    }
    return {};
}

std::expected<void, http::ApiError> UploadReceiver::takeField(const FormEvent& event) {
    switch (event.kind) {
        case FormEvent::Kind::PartStart:
            if (event.part.name == kFileField) return startFile(event.part);
            fields_.push_back({event.part.name, {}});
            return {};
        case FormEvent::Kind::Content:
            // The sum runs over all fields together, and it is checked before the bytes are kept,
            // so many small fields cannot get past the limit that one large field would hit.
            fieldBytes_ += event.content.size();
            if (fieldBytes_ > kMaxFieldBytes)
                return std::unexpected(formError(UploadFormError::FieldsTooLarge));
            // Relies on the PartStart before this content having added the field it belongs to.
            fields_.back().value += event.content;
            return {};
        case FormEvent::Kind::End: {
            // No file came. The signature still speaks first, so a stranger learns nothing else.
            const auto policy = checkUploadFields(fields_, backend_->policies, backend_->nowSeconds());
            return std::unexpected(formError(policy ? UploadFormError::MissingFile : policy.error()));
        }
        case FormEvent::Kind::PartEnd:
        case FormEvent::Kind::NeedMore:
            return {};
    }
    return {};
}

// Moves to Stage::File only after every check has passed and a staged file exists, so takeFile can
// use policy_ and file_ without testing them.
std::expected<void, http::ApiError> UploadReceiver::startFile(const FormPart& part) {
    auto policy = checkUploadFields(fields_, backend_->policies, backend_->nowSeconds());
    if (!policy) return std::unexpected(formError(policy.error()));
    if (!part.fileName)
        return std::unexpected(formError(UploadFormError::MissingFile));  // a text field "file"

    // Claimed before the lookup: two uploads of one key could otherwise both find it free and both
    // go on to commit. The claim is kept in the receiver beyond this call, so it also covers the
    // commit in finish.
    claim_.emplace(*inFlight_, policy->key);
    if (!claim_->held()) return std::unexpected(alreadyStored());
    const auto existing = backend_->objects.locate(policy->key);
    if (existing) return std::unexpected(alreadyStored());
    // Only NotFound shows that the key is free; after any other failure the object might exist, so
    // the upload stops.
    if (existing.error() != StoreError::NotFound)
        return std::unexpected(storeFailed("look up", policy->key, existing.error()));
    auto staged = backend_->objects.stage();
    if (!staged) return std::unexpected(storeFailed("stage", policy->key, staged.error()));

    file_.emplace(std::move(*staged));
    // An empty file name falls back to the name inside the key.
    fileName_ = part.fileName->empty() ? policy->key.substr(policy->key.rfind('/') + 1) : *part.fileName;
    // Moved last, because the lines above still read policy->key.
    policy_ = std::move(*policy);
    stage_ = Stage::File;
    return {};
}

std::expected<void, http::ApiError> UploadReceiver::takeFile(const FormEvent& event) {
    if (event.kind == FormEvent::Kind::PartEnd) {
        stage_ = Stage::AfterFile;
        return {};
    }
    if (event.kind != FormEvent::Kind::Content) return {};
    // Tested before writing, so the staged size never exceeds maxBytes and the subtraction cannot
    // wrap. With a limit of 100 and 90 stored, a piece of 10 fits and one of 11 is refused whole.
    if (event.content.size() > policy_->maxBytes - file_->size())
        return std::unexpected(formError(UploadFormError::TooLarge));
    if (auto appended = file_->append(event.content); !appended) {
        std::cerr << "[storage] could not write the upload of " << policy_->key << ": "
                  << appended.error().message() << '\n';
        return std::unexpected(http::ApiError::internal());
    }
    return {};
}

}  // namespace parlune::service::storage
