#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "storage/policy.h"

namespace parlune::service::storage {

enum class UploadFormError {
    MissingField,
    DuplicateField,
    FieldsTooLarge,
    MalformedPolicy,
    BadSignature,
    Expired,
    KeyMismatch,
    ContentTypeMismatch,
    MissingFile,
    FileNotLast,
    EmptyFile,
    TooLarge,
};

std::string_view describe(UploadFormError error);

// 413 for a file over the policy's limit, 403 for a policy that is not ours or has run out, 400 else.
int httpStatusFor(UploadFormError error);

// A text field of the upload form, as received.
struct FormField {
    std::string name;
    std::string value;
};

// Checks the text fields that come ahead of the file: the signed policy, and that the key and
// Content-Type fields are the ones it was signed for. Each must be given exactly once.
std::expected<UploadPolicy, UploadFormError> checkUploadFields(const std::vector<FormField>& fields,
                                                               const PolicySigner& signer, std::int64_t now);

}  // namespace parlune::service::storage
