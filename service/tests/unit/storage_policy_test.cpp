/*
 * Checks how upload policies are signed and verified, without a server or a real clock. A signer
 * turns a policy into base64 text and a hex signature, and verify turns these back into the policy
 * or names the error. The tests start from one sample policy and change the text, the signature,
 * the secret or the time. The last test signs broken text with the signer's own key, to reach the
 * checks that come after the signature.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "storage/policy.h"

namespace parlune::service::storage {
namespace {

// Verify takes the time as an argument, so expiry is tested against this fixed second and results
// do not depend on when the tests run.
constexpr std::int64_t kNow = 1'800'000'000;

UploadPolicy samplePolicy() {
    // The size limit is 25 MiB (25 * 1,048,576), and the policy runs out 600 seconds after kNow.
    return UploadPolicy{"attachments/4f1c/report.pdf", "application/pdf", 26'214'400, kNow + 600};
}

// Encodes with padding. The length macro counts a terminating zero byte, which is dropped at the
// end: "not json" has 8 bytes, so 13 are reserved and 12 kept. Left in, that byte would make the
// text bad base64, and the cases below would fail for the wrong reason.
std::string base64(std::string_view text) {
    std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

TEST(StoragePolicy, SignedPolicyVerifiesToTheSamePolicy) {
    const PolicySigner signer("service-secret");
    const SignedPolicy signedPolicy = signer.sign(samplePolicy());
    const auto verified = signer.verify(signedPolicy.policyBase64, signedPolicy.signatureHex, kNow);
    ASSERT_TRUE(verified) << describe(verified.error());
    EXPECT_EQ(*verified, samplePolicy());
    // 64 hex digits stand for a 32-byte code.
    EXPECT_EQ(signedPolicy.signatureHex.size(), 64U);
}

TEST(StoragePolicy, FormFieldsCarryTheSignedPolicy) {
    const PolicySigner signer("service-secret");
    const SignedPolicy signedPolicy = signer.sign(samplePolicy());
    const auto fields = uploadFormFields(samplePolicy(), signedPolicy);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(fields.size(), 4U);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"key", "attachments/4f1c/report.pdf"}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"Content-Type", "application/pdf"}));
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"policy", signedPolicy.policyBase64}));
    EXPECT_EQ(fields[3],
              (std::pair<std::string, std::string>{"x-parlune-signature", signedPolicy.signatureHex}));
}

TEST(StoragePolicy, RefusesWhatWasNotSignedOrHasRunOut) {
    const PolicySigner signer("service-secret");
    const SignedPolicy good = signer.sign(samplePolicy());

    UploadPolicy otherKey = samplePolicy();
    otherKey.key = "attachments/4f1c/other.pdf";
    UploadPolicy bigger = samplePolicy();
    bigger.maxBytes = 1'000'000'000;
    UploadPolicy expired = samplePolicy();
    // Expiry is exclusive: a policy is already expired in the very second it names.
    expired.expiresAt = kNow;

    std::string flipped = good.signatureHex;
    // Choosing between two letters guarantees a change whatever the digit was. The policy text
    // below is altered the same way and stays within the base64 alphabet.
    flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
    std::string tamperedPolicy = good.policyBase64;
    tamperedPolicy[5] = tamperedPolicy[5] == 'A' ? 'B' : 'A';

    // The expected errors also fix the order of the checks. An empty or oversized text is
    // malformed even though its signature does not match, while altered text of normal length
    // fails on the signature. The "expired when signed" row takes text and signature from two
    // separate sign calls, so signing must give the same result each time.
    const struct {
        std::string label;
        std::string policy;
        std::string signature;
        std::int64_t now;
        PolicyError error;
    } cases[] = {
        {"flipped signature digit", good.policyBase64, flipped, kNow, PolicyError::BadSignature},
        {"tampered policy text", tamperedPolicy, good.signatureHex, kNow, PolicyError::BadSignature},
        {"other key, old signature", signer.sign(otherKey).policyBase64, good.signatureHex, kNow,
         PolicyError::BadSignature},
        {"larger limit, old signature", signer.sign(bigger).policyBase64, good.signatureHex, kNow,
         PolicyError::BadSignature},
        {"signed with another secret", good.policyBase64,
         PolicySigner("other-secret").sign(samplePolicy()).signatureHex, kNow, PolicyError::BadSignature},
        {"short signature", good.policyBase64, good.signatureHex.substr(0, 62), kNow,
         PolicyError::BadSignature},
        {"signature not hex", good.policyBase64, std::string(64, 'z'), kNow, PolicyError::BadSignature},
        {"empty signature", good.policyBase64, "", kNow, PolicyError::BadSignature},
        {"empty policy", "", good.signatureHex, kNow, PolicyError::Malformed},
        {"oversized policy", std::string(5000, 'A'), good.signatureHex, kNow, PolicyError::Malformed},
        {"at its expiry second", good.policyBase64, good.signatureHex, kNow + 600, PolicyError::Expired},
        {"expired when signed", signer.sign(expired).policyBase64, signer.sign(expired).signatureHex, kNow,
         PolicyError::Expired},
    };
    for (const auto& c : cases) {
        const auto verified = signer.verify(c.policy, c.signature, c.now);
        ASSERT_FALSE(verified) << c.label;
        EXPECT_EQ(verified.error(), c.error) << c.label;
    }
}

// A signature on a policy the service could not have written is still refused as malformed.
TEST(StoragePolicy, RefusesSignedButMalformedPolicies) {
    const std::string secret = "service-secret";
    const PolicySigner signer(secret);
    // The label has to match the one the signer derives its key with. Otherwise the cases would
    // end in BadSignature and never reach the parser.
    const SigningKey key = SigningKey::derive(secret, "parlune.storage.upload-policy.v1");
    // Where an expiry is given it lies after kNow, so no case can fail as expired instead. The
    // rows cover bad base64, bad JSON, a wrong top-level type, a missing, empty, non-positive or
    // wrongly typed value, and an unknown field.
    const std::string cases[] = {
        "not base64!",
        base64("not json"),
        base64("[1,2]"),
        base64(R"({"key":"k","contentType":"t","maxBytes":10})"),
        base64(R"({"key":"","contentType":"t","maxBytes":10,"expiresAt":1900000000})"),
        base64(R"({"key":"k","contentType":"t","maxBytes":-1,"expiresAt":1900000000})"),
        base64(R"({"key":"k","contentType":"t","maxBytes":0,"expiresAt":1900000000})"),
        base64(R"({"key":"k","contentType":"t","maxBytes":"10","expiresAt":1900000000})"),
        base64(R"({"key":"k","contentType":"t","maxBytes":10,"expiresAt":1900000000,"extra":1})"),
    };
    for (const auto& policy : cases) {
        // The code is computed over the base64 text as sent, not over the decoded JSON.
        const auto verified = signer.verify(policy, key.macHex(policy), kNow);
        ASSERT_FALSE(verified) << policy;
        EXPECT_EQ(verified.error(), PolicyError::Malformed) << policy;
    }
}

}  // namespace
}  // namespace parlune::service::storage
