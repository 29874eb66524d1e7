/*
 * Decides whether the text fields of an upload form permit the upload, and turns each refusal into
 * a message and an HTTP status. checkUploadFields finds the policy and its signature, has the
 * signer verify them, and only then compares the key and content type fields with the policy. It
 * returns the verified policy, so the caller can work from signed values and not from the form's
 * own fields.
 */
#include "storage/upload_form.h"

#include <algorithm>
#include <utility>

namespace parlune::service::storage {

namespace {

// The one field of that name: absent and repeated are both refused, so no two readers of the form can
// disagree on its value.
std::expected<std::string_view, UploadFormError> singleField(const std::vector<FormField>& fields,
                                                             std::string_view name) {
    const auto count = std::ranges::count(fields, name, &FormField::name);
    if (count == 0) return std::unexpected(UploadFormError::MissingField);
    if (count > 1) return std::unexpected(UploadFormError::DuplicateField);
    // Exactly one match is left at this point, so find cannot return the end. The view points into
    // fields and must not outlive it.
    return std::ranges::find(fields, name, &FormField::name)->value;
}

UploadFormError fromPolicyError(PolicyError error) {
    switch (error) {
        case PolicyError::Malformed:
            return UploadFormError::MalformedPolicy;
        case PolicyError::BadSignature:
            return UploadFormError::BadSignature;
        case PolicyError::Expired:
            return UploadFormError::Expired;
    }
    // Reached only by a value outside the enumerators; it is refused like a malformed policy.
    return UploadFormError::MalformedPolicy;
}

}  // namespace

// The phrases start in lower case and have no full stop, because the upload receiver makes them
// into sentences or could place them after other words.
std::string_view describe(UploadFormError error) {
    switch (error) {
        case UploadFormError::MissingField:
            return "a required upload field is missing";
        case UploadFormError::DuplicateField:
            return "an upload field is given more than once";
        case UploadFormError::FieldsTooLarge:
            return "the upload fields are too large";
        case UploadFormError::MalformedPolicy:
            return "the upload policy is malformed";
        case UploadFormError::BadSignature:
            return "the upload policy signature does not match";
        case UploadFormError::Expired:
            return "the upload policy has expired";
        case UploadFormError::KeyMismatch:
            return "the key is not the one the policy allows";
        case UploadFormError::ContentTypeMismatch:
            return "the content type is not the one the policy allows";
        case UploadFormError::MissingFile:
            return "the form carries no file";
        case UploadFormError::FileNotLast:
            return "the file must be the last part of the form";
        case UploadFormError::EmptyFile:
            return "the file is empty";
        case UploadFormError::TooLarge:
            return "the file exceeds the allowed size";
    }
    return "the upload form is invalid";
}

int httpStatusFor(UploadFormError error) {
    switch (error) {
        case UploadFormError::TooLarge:
            return 413;
        case UploadFormError::BadSignature:
        case UploadFormError::Expired:
        case UploadFormError::KeyMismatch:
        case UploadFormError::ContentTypeMismatch:
            return 403;
        // The remaining errors concern the form itself and not permission, so an enumerator added
        // without a case of its own is answered with 400.
        default:
            return 400;
    }
}

std::expected<UploadPolicy, UploadFormError> checkUploadFields(const std::vector<FormField>& fields,
                                                               const PolicySigner& signer, std::int64_t now) {
    const auto policyText = singleField(fields, kPolicyField);
    if (!policyText) return std::unexpected(policyText.error());
    const auto signature = singleField(fields, kSignatureField);
    if (!signature) return std::unexpected(signature.error());
    // Nothing in the policy is used before this succeeds. A form with both a bad signature and a
    // wrong key is therefore reported as BadSignature, and the key is not looked at.
    auto policy = signer.verify(*policyText, *signature, now);
    if (!policy) return std::unexpected(fromPolicyError(policy.error()));

    const auto key = singleField(fields, kKeyField);
    if (!key) return std::unexpected(key.error());
    // An exact comparison, as for the content type below: a policy signed for "image/png" refuses
    // "Image/PNG".
    if (*key != policy->key) return std::unexpected(UploadFormError::KeyMismatch);
    const auto contentType = singleField(fields, kContentTypeField);
    if (!contentType) return std::unexpected(contentType.error());
    if (*contentType != policy->contentType) return std::unexpected(UploadFormError::ContentTypeMismatch);
    return std::move(*policy);
}

}  // namespace parlune::service::storage
