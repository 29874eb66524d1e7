#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/signing_key.h"

namespace parlune::service::storage {

// Form field names of a presigned upload, S3-style. Every field but the file is a text part; the
// file comes last under kFileField. "Content-Type" is the spelling the desktop host also uses as the
// file part's media type.
inline constexpr std::string_view kKeyField = "key";
inline constexpr std::string_view kContentTypeField = "Content-Type";
inline constexpr std::string_view kPolicyField = "policy";
inline constexpr std::string_view kSignatureField = "x-parlune-signature";
inline constexpr std::string_view kFileField = "file";

// What one presigned upload may store: exactly this object key, with this content type, of at most
// maxBytes bytes, before expiresAt (Unix seconds).
struct UploadPolicy {
    std::string key;
    std::string contentType;
    std::uint64_t maxBytes = 0;
    std::int64_t expiresAt = 0;

    bool operator==(const UploadPolicy&) const = default;
};

struct SignedPolicy {
    std::string policyBase64;
    std::string signatureHex;
};

enum class PolicyError { Malformed, BadSignature, Expired };

std::string_view describe(PolicyError error);

class PolicySigner {
  public:
    explicit PolicySigner(std::string_view serviceSecret);

    [[nodiscard]] SignedPolicy sign(const UploadPolicy& policy) const;
    // The signature is checked before the policy is decoded, so nothing unsigned is ever parsed.
    // A policy is expired from its expiresAt second on.
    [[nodiscard]] std::expected<UploadPolicy, PolicyError> verify(std::string_view policyBase64,
                                                                  std::string_view signatureHex,
                                                                  std::int64_t now) const;

  private:
    SigningKey key_;
};

// The `fields` of an upload session, in the order a browser should send them.
std::vector<std::pair<std::string, std::string>> uploadFormFields(const UploadPolicy& policy,
                                                                  const SignedPolicy& signedPolicy);

}  // namespace parlune::service::storage
