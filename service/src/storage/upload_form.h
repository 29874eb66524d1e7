#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "storage/multipart.h"
#include "storage/policy.h"

namespace parlune::service::storage {

enum class UploadFormError {
    MissingField,
    DuplicateField,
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

struct AcceptedUpload {
    UploadPolicy policy;
    const FormPart* file = nullptr;  // points into the parts passed in
};

// Checks a parsed presigned-POST form: the signed policy, that the key and Content-Type fields are the
// ones it was signed for, and one non-empty file within its size limit as the last part. The stored
// content type is the policy's, never the file part's own.
std::expected<AcceptedUpload, UploadFormError> checkUploadForm(const std::vector<FormPart>& parts,
                                                               const PolicySigner& signer, std::int64_t now);

}  // namespace parlune::service::storage
