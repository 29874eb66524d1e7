// A presigned upload as the storage route receives it: the first line is the Content-Type header, the
// rest the body. The body is read by the streaming form reader in small frames and must give exactly
// what it gives when read whole, holding back no more than a header block and a boundary between
// frames. The text fields are then checked against their signed policy. A signature field that reads
// "resign" is replaced by the policy's true signature, so the fuzzer gets past the signature check and
// reaches the policy's own checks; any other signature is checked as sent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/multipart.h"
#include "storage/upload_form.h"
#include "support/check.h"
#include "support/upload_policy_key.h"

namespace storage = parlune::service::storage;
using Kind = storage::FormEvent::Kind;

namespace {

constexpr std::string_view kResign = "resign";
// The longest separator: CRLF, "--" and a boundary of 70 characters.
constexpr std::size_t kMaxSeparator = 74;

struct Part {
    std::string name;
    std::optional<std::string> fileName;
    std::string contentType;
    std::string content;

    bool operator==(const Part&) const = default;
};

struct Form {
    std::vector<Part> parts;
    std::optional<storage::MultipartError> error;

    bool operator==(const Form&) const = default;
};

Form readWhole(std::string_view contentType, std::string_view body, const storage::MultipartLimits& limits) {
    Form form;
    auto parts = storage::parseFormData(contentType, body, limits);
    if (!parts) {
        form.error = parts.error();
        return form;
    }
    for (const auto& part : *parts) {
        form.parts.push_back({part.name, part.fileName, part.contentType, std::string(part.content)});
    }
    return form;
}

Form readInFrames(std::string_view contentType, std::string_view body, std::size_t frame,
                  const storage::MultipartLimits& limits) {
    Form form;
    auto reader = storage::FormDataReader::open(contentType, limits);
    if (!reader) {
        form.error = reader.error();
        return form;
    }
    std::string pending;
    std::size_t fed = 0;
    bool inPart = false;
    for (std::size_t steps = 0;; ++steps) {
        FUZZ_CHECK(steps <= 4 * (body.size() + limits.maxParts) + 16);  // every call gets somewhere
        const bool complete = fed == body.size();
        const auto event = reader->next(pending, complete);
        if (!event) {
            form = {{}, event.error()};  // what came before a refusal counts for nothing
            return form;
        }
        FUZZ_CHECK(event->consumed <= pending.size());
        switch (event->kind) {
            case Kind::NeedMore: {
                FUZZ_CHECK(!complete);
                pending.erase(0, event->consumed);
                FUZZ_CHECK(pending.size() <= limits.maxHeaderBytes + 4 + kMaxSeparator);
                const std::string_view piece = body.substr(fed, frame);
                pending += piece;
                fed += piece.size();
                continue;
            }
            case Kind::PartStart:
                FUZZ_CHECK(!inPart && event->part.content.empty());
                inPart = true;
                form.parts.push_back({event->part.name, event->part.fileName, event->part.contentType, {}});
                break;
            case Kind::Content:
                FUZZ_CHECK(inPart && !event->content.empty());
                form.parts.back().content += event->content;
                break;
            case Kind::PartEnd:
                FUZZ_CHECK(inPart);
                inPart = false;
                break;
            case Kind::End:
                FUZZ_CHECK(!inPart);
                return form;
        }
        pending.erase(0, event->consumed);
    }
}

// The text fields ahead of the first file, as the upload route collects them.
std::vector<storage::FormField> textFields(const std::vector<Part>& parts) {
    std::vector<storage::FormField> fields;
    for (const auto& part : parts) {
        if (part.fileName) break;
        fields.push_back({part.name, part.content});
    }
    const storage::FormField* policy = nullptr;
    for (const auto& field : fields) {
        if (field.name == storage::kPolicyField) policy = &field;
    }
    if (policy == nullptr) return fields;
    const std::string signature = parlune::fuzz::uploadPolicyKey().macHex(policy->value);
    for (auto& field : fields) {
        if (field.name == storage::kSignatureField && field.value == kResign) field.value = signature;
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view contentType = input.substr(0, newline);
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const storage::MultipartLimits limits;
    const Form whole = readWhole(contentType, body, limits);
    FUZZ_CHECK(readInFrames(contentType, body, 1 + size % 61, limits) == whole);
    if (whole.error) {
        FUZZ_CHECK(!storage::describe(*whole.error).empty());
        return 0;
    }
    FUZZ_CHECK(whole.parts.size() <= limits.maxParts);

    const auto fields = textFields(whole.parts);
    const auto policy =
        storage::checkUploadFields(fields, parlune::fuzz::uploadPolicySigner(), parlune::fuzz::kNow);
    if (!policy) {
        const int status = storage::httpStatusFor(policy.error());
        FUZZ_CHECK(status == 400 || status == 403 || status == 413);
        return 0;
    }
    // What may be stored is exactly what the policy allows.
    for (const auto& field : fields) {
        if (field.name == storage::kKeyField) FUZZ_CHECK(field.value == policy->key);
        if (field.name == storage::kContentTypeField) FUZZ_CHECK(field.value == policy->contentType);
    }
    FUZZ_CHECK(policy->expiresAt > parlune::fuzz::kNow && policy->maxBytes > 0);
    return 0;
}
