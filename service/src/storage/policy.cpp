/*
 * Turns an upload policy into a signed piece of text and back. Signing serializes the four values
 * to JSON, encodes that as base64 and computes a MAC over the encoded text. Verification takes the
 * same path in reverse, MAC first, then decoding, parsing and the expiry check, and returns the
 * error of the first step that fails. Both directions use the one key derived in the constructor.
 */
#include "storage/policy.h"

#include <sodium.h>

#include <boost/json.hpp>

namespace parlune::service::storage {

namespace {

namespace json = boost::json;

constexpr std::string_view kPurpose = "parlune.storage.upload-policy.v1";
// Bounds the encoded text, not the JSON: 4096 base64 characters decode to at most 3072 bytes.
constexpr std::size_t kMaxPolicyBase64 = 4096;

std::string toBase64(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The length macro counts the terminating NUL that sodium writes, so the buffer needs that
    // extra byte until it is dropped below.
    std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, text.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

std::expected<std::string, PolicyError> fromBase64(std::string_view text) {
    // Decoding never yields more bytes than it reads characters, so a buffer of the input's size
    // is enough; it is cut to the real length at the end.
    std::string out(text.size(), '\0');
    std::size_t written = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium reports success even when it stops early at a foreign
    // character. Comparing that pointer with the end of the input is what refuses trailing
    // garbage.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &written, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::unexpected(PolicyError::Malformed);
    }
    out.resize(written);
    return out;
}

std::expected<UploadPolicy, PolicyError> parsePolicy(std::string_view text) {
    boost::system::error_code ec;
    const json::value parsed = json::parse(text, ec);
    const json::object* object = ec ? nullptr : parsed.if_object();
    // Exactly four members, together with the four lookups below, means that an unknown extra
    // member makes the policy malformed.
    if (object == nullptr || object->size() != 4) return std::unexpected(PolicyError::Malformed);

    const json::value* key = object->if_contains("key");
    const json::value* contentType = object->if_contains("contentType");
    const json::value* maxBytes = object->if_contains("maxBytes");
    const json::value* expiresAt = object->if_contains("expiresAt");
    if (key == nullptr || !key->is_string() || contentType == nullptr || !contentType->is_string() ||
        maxBytes == nullptr || expiresAt == nullptr) {
        return std::unexpected(PolicyError::Malformed);
    }
    // The conversion fails on non-numbers and on values the target type can't hold exactly, so -1
    // or 2.5 is malformed here.
    const auto max = maxBytes->to_number<std::uint64_t>(ec);
    if (ec) return std::unexpected(PolicyError::Malformed);
    const auto expires = expiresAt->to_number<std::int64_t>(ec);
    if (ec) return std::unexpected(PolicyError::Malformed);
    if (key->get_string().empty() || max == 0) return std::unexpected(PolicyError::Malformed);
    return UploadPolicy{std::string(key->get_string()), std::string(contentType->get_string()), max, expires};
}

}  // namespace

std::string_view describe(PolicyError error) {
    switch (error) {
        case PolicyError::Malformed:
            return "upload policy is malformed";
        case PolicyError::BadSignature:
            return "upload policy signature does not match";
        case PolicyError::Expired:
            return "upload policy has expired";
    }
    return "upload policy is invalid";
}

PolicySigner::PolicySigner(std::string_view serviceSecret)
    : key_(SigningKey::derive(serviceSecret, kPurpose)) {}

SignedPolicy PolicySigner::sign(const UploadPolicy& policy) const {
    const json::object object{{"key", policy.key},
                              {"contentType", policy.contentType},
                              {"maxBytes", policy.maxBytes},
                              {"expiresAt", policy.expiresAt}};
    // The MAC covers the base64 text itself, so verify() can check the string as received without
    // having to reproduce the same JSON.
    std::string encoded = toBase64(json::serialize(object));
    std::string signature = key_.macHex(encoded);
    return SignedPolicy{std::move(encoded), std::move(signature)};
}

std::expected<UploadPolicy, PolicyError> PolicySigner::verify(std::string_view policyBase64,
                                                              std::string_view signatureHex,
                                                              std::int64_t now) const {
    if (policyBase64.empty() || policyBase64.size() > kMaxPolicyBase64) {
        return std::unexpected(PolicyError::Malformed);
    }
    if (!key_.verifyHex(policyBase64, signatureHex)) return std::unexpected(PolicyError::BadSignature);
    auto text = fromBase64(policyBase64);
    if (!text) return std::unexpected(text.error());
    auto policy = parsePolicy(*text);
    if (!policy) return policy;
    // With expiresAt 1000, a call at 999 still passes and one at 1000 is expired.
    if (now >= policy->expiresAt) return std::unexpected(PolicyError::Expired);
    return policy;
}

std::vector<std::pair<std::string, std::string>> uploadFormFields(const UploadPolicy& policy,
                                                                  const SignedPolicy& signedPolicy) {
    return {{std::string(kKeyField), policy.key},
            {std::string(kContentTypeField), policy.contentType},
            {std::string(kPolicyField), signedPolicy.policyBase64},
            {std::string(kSignatureField), signedPolicy.signatureHex}};
}

}  // namespace parlune::service::storage
