/*
 * Names the failures that the storage routes report, as text codes; each is a view onto a literal,
 * so code that builds an answer copies it into a string of its own.
 */
#pragma once

#include <string_view>

namespace parlune::service::storage::error_code {

// Answers of the storage routes themselves. Upload-session requests answer common.validation_failed.
inline constexpr std::string_view kUploadInvalid = "storage.upload_invalid";
inline constexpr std::string_view kUploadForbidden = "storage.upload_forbidden";
inline constexpr std::string_view kUploadTooLarge = "storage.upload_too_large";
inline constexpr std::string_view kObjectExists = "storage.object_exists";
inline constexpr std::string_view kKeyInvalid = "storage.key_invalid";
// Given for a private key without a valid link, before the object is looked up.
inline constexpr std::string_view kAccessDenied = "storage.access_denied";
inline constexpr std::string_view kAccessExpired = "storage.access_expired";
inline constexpr std::string_view kObjectNotFound = "storage.object_not_found";
inline constexpr std::string_view kReleaseNameInvalid = "storage.release_name_invalid";

}  // namespace parlune::service::storage::error_code
