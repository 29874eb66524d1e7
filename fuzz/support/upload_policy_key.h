#pragma once

// Upload policies are parsed only once their signature checks out, which a fuzzer cannot forge. The
// targets sign what they generate with the key the service derives; the key is checked against the
// service's own signer first, so a change in how it is derived fails loudly instead of leaving the fuzzer
// stuck at the signature.

#include <cstdint>
#include <string_view>

#include "storage/policy.h"
#include "storage/signing_key.h"
#include "support/check.h"

namespace parlune::fuzz {

inline constexpr std::string_view kServiceSecret = "fuzz-service-secret";
// Every generated policy runs until 2100, so none is expired at this time.
inline constexpr std::int64_t kNow = 1'700'000'000;

inline const service::storage::PolicySigner& uploadPolicySigner() {
    static const service::storage::PolicySigner signer(kServiceSecret);
    return signer;
}

inline const service::storage::SigningKey& uploadPolicyKey() {
    static const service::storage::SigningKey key = [] {
        auto derived =
            service::storage::SigningKey::derive(kServiceSecret, "parlune.storage.upload-policy.v1");
        const auto sample = uploadPolicySigner().sign({"a/b", "text/plain", 1, kNow + 1});
        FUZZ_CHECK(derived.verifyHex(sample.policyBase64, sample.signatureHex));
        return derived;
    }();
    return key;
}

}  // namespace parlune::fuzz
