// The policy field of a presigned upload, as sent (base64 of a JSON object), signed here so that the
// fuzzer reaches the decoding behind the signature check. A policy that is accepted must be one the
// service could have issued, and must come back unchanged from signing it again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/policy.h"
#include "support/check.h"
#include "support/upload_policy_key.h"

namespace storage = parlune::service::storage;
using parlune::fuzz::kNow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view policyBase64(reinterpret_cast<const char*>(data), size);
    const auto& signer = parlune::fuzz::uploadPolicySigner();

    // Unsigned, it never gets as far as decoding.
    const auto forged = signer.verify(policyBase64, policyBase64, kNow);
    FUZZ_CHECK(!forged && forged.error() != storage::PolicyError::Expired);

    const auto policy =
        signer.verify(policyBase64, parlune::fuzz::uploadPolicyKey().macHex(policyBase64), kNow);
    if (!policy) {
        FUZZ_CHECK(!storage::describe(policy.error()).empty());
        return 0;
    }
    FUZZ_CHECK(!policy->key.empty() && policy->maxBytes > 0 && policy->expiresAt > kNow);
    // Signing writes numbers out in full ("1e3" becomes 1000), so the policy may come out longer than it
    // was sent; only one that is not longer is sure to stay within the length the service reads.
    const storage::SignedPolicy again = signer.sign(*policy);
    if (again.policyBase64.size() <= policyBase64.size()) {
        FUZZ_CHECK(signer.verify(again.policyBase64, again.signatureHex, kNow) == policy);
    }
    return 0;
}
