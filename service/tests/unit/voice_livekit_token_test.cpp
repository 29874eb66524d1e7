/*
 * Checks that minting and verifying LiveKit tokens agree with each other and with an encoding made
 * outside the service. One test compares the minted string with a constant token, one sends a
 * listen-only grant through mint and verify, and a table feeds hand-signed tokens to the verifier
 * and compares the resulting error. The time is passed in as an argument, so results do not depend
 * on the clock. The table signs raw JSON with forge, because claims such as a missing exp cannot
 * be expressed as a grant.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "auth/tokens.h"
#include "signed_token_test_support.h"
#include "voice/livekit_token.h"

namespace parlune::service::voice {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;
using testkit::forge;

const LiveKitCredentials kCredentials{"parlune-test-key", "0123456789abcdef0123456789abcdef"};
// kTimes repeats this second as its nbf and puts exp 3600 seconds later, so the cases below can be
// written as offsets from it. Changing it means changing kTimes and kIndependentToken as well.
constexpr std::int64_t kNow = 1'800'000'000;

system_clock::time_point at(std::int64_t unixSeconds) {
    return system_clock::time_point(seconds(unixSeconds));
}

// The signature in kIndependentToken covers these values, so a change to any of them needs a newly
// computed token.
LiveKitGrant speakerGrant() {
    return {"42", "Ada Lovelace", "channel:7", true, true, {"microphone", "screen_share"}};
}

// Computed once outside the service (node's crypto: HMAC-SHA-256 over the JSON the grant above should
// become), so the wire form is checked against something other than our own encoder.
constexpr std::string_view kIndependentToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJpc3MiOiJwYXJsdW5lLXRlc3Qta2V5Iiwic3ViIjoiNDIiLCJuYW1lIjoiQWRhIExvdmVsYWNlIiwibmJmIjoxODAwMDAwMDAwLCJl"
    "eHAiOjE4MDAwMDM2MDAsInZpZGVvIjp7InJvb20iOiJjaGFubmVsOjciLCJyb29tSm9pbiI6dHJ1ZSwiY2FuUHVibGlzaCI6dHJ1ZSwi"
    "Y2FuU3Vic2NyaWJlIjp0cnVlLCJjYW5QdWJsaXNoRGF0YSI6ZmFsc2UsImNhblB1Ymxpc2hTb3VyY2VzIjpbIm1pY3JvcGhvbmUiLCJz"
    "Y3JlZW5fc2hhcmUiXX19.47cIHt-bc4I1_UWug7swpOBFLY8FHjy8lzuqoUR-ZsA";

constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

// Joins the pieces without escaping. The issuer must therefore be plain text, times is a run of
// JSON members without braces, and video is a complete JSON value. Passing only the nbf member as
// times gives well-formed claims that lack exp.
std::string claimsWith(std::string_view issuer, std::string_view times, std::string_view video) {
    return std::string(R"({"iss":")") + std::string(issuer) + R"(","sub":"42","name":"Ada",)" +
           std::string(times) + R"(,"video":)" + std::string(video) + "}";
}

constexpr std::string_view kTimes = R"("nbf":1800000000,"exp":1800003600)";
constexpr std::string_view kVideo = R"({"room":"channel:7","roomJoin":true,"canPublish":false})";

TEST(VoiceLiveKitToken, MintedTokenMatchesAnIndependentEncoding) {
    EXPECT_EQ(mintLiveKitToken(speakerGrant(), kCredentials, at(kNow), seconds(3600)), kIndependentToken);
    // Verifies the constant rather than the string just minted, so decoding is also checked
    // against the outside encoding. Sixty seconds in is well inside the lifetime of 3600.
    const auto verified = verifyLiveKitToken(kIndependentToken, kCredentials, at(kNow + 60));
    ASSERT_TRUE(verified);
    EXPECT_EQ(*verified, speakerGrant());
}

TEST(VoiceLiveKitToken, ListenOnlyGrantRoundTrips) {
    // The empty name and the empty source list have to survive the round trip, since the whole
    // grant is compared.
    const LiveKitGrant listener{"9", "", "conversation:3", false, true, {}};
    const auto verified = verifyLiveKitToken(mintLiveKitToken(listener, kCredentials, at(kNow), seconds(60)),
                                             kCredentials, at(kNow));
    ASSERT_TRUE(verified);
    EXPECT_EQ(*verified, listener);
    EXPECT_FALSE(verified->mayPublish("microphone"));
    // The speaker may publish, but only from the listed sources, which is why the camera is
    // refused.
    EXPECT_TRUE(speakerGrant().mayPublish("screen_share"));
    EXPECT_FALSE(speakerGrant().mayPublish("camera"));
}

TEST(VoiceLiveKitToken, VerificationCases) {
    const std::string good =
        forge(kHeader, claimsWith(kCredentials.key, kTimes, kVideo), kCredentials.secret);
    const auto leeway = kLiveKitClockLeeway.count();
    struct Case {
        std::string name;
        std::string token;
        std::int64_t now;
        std::optional<LiveKitTokenError> expected;  // nothing: accepted
    };
    // The accepted window includes its start and excludes its end: nbf - leeway <= now < exp +
    // leeway. With a leeway of 10, 1800003609 would pass and 1800003610 would be expired. Tokens
    // naming another algorithm count as BadSignature, while correctly signed but unusable claims
    // count as Malformed. The wrong secret has the same 32 characters in length as the real one,
    // so only its value differs.
    const std::vector<Case> cases = {
        {"good", good, kNow, std::nullopt},
        {"just before expiry, within the leeway", good, kNow + 3600 + leeway - 1, std::nullopt},
        {"expired", good, kNow + 3600 + leeway, LiveKitTokenError::Expired},
        {"nbf within the leeway", good, kNow - leeway, std::nullopt},
        {"not yet valid", good, kNow - leeway - 1, LiveKitTokenError::NotYetValid},
        {"wrong key", forge(kHeader, claimsWith(kCredentials.key, kTimes, kVideo), std::string(32, 'x')),
         kNow, LiveKitTokenError::BadSignature},
        {"wrong issuer", forge(kHeader, claimsWith("other-key", kTimes, kVideo), kCredentials.secret), kNow,
         LiveKitTokenError::WrongIssuer},
        {"alg none",
         auth::base64UrlEncode(std::string_view(R"({"alg":"none"})")) + "." +
             auth::base64UrlEncode(claimsWith(kCredentials.key, kTimes, kVideo)) + ".",
         kNow, LiveKitTokenError::BadSignature},
        {"alg HS512 signed with the secret",
         forge(R"({"alg":"HS512"})", claimsWith(kCredentials.key, kTimes, kVideo), kCredentials.secret), kNow,
         LiveKitTokenError::BadSignature},
        {"no roomJoin",
         forge(kHeader, claimsWith(kCredentials.key, kTimes, R"({"room":"channel:7"})"), kCredentials.secret),
         kNow, LiveKitTokenError::Malformed},
        {"roomJoin false",
         forge(kHeader, claimsWith(kCredentials.key, kTimes, R"({"room":"channel:7","roomJoin":false})"),
               kCredentials.secret),
         kNow, LiveKitTokenError::Malformed},
        {"empty room",
         forge(kHeader, claimsWith(kCredentials.key, kTimes, R"({"room":"","roomJoin":true})"),
               kCredentials.secret),
         kNow, LiveKitTokenError::Malformed},
        {"no exp",
         forge(kHeader, claimsWith(kCredentials.key, R"("nbf":1800000000)", kVideo), kCredentials.secret),
         kNow, LiveKitTokenError::Malformed},
        {"sources not strings",
         forge(
             kHeader,
             claimsWith(kCredentials.key, kTimes, R"({"room":"r","roomJoin":true,"canPublishSources":[1]})"),
             kCredentials.secret),
         kNow, LiveKitTokenError::Malformed},
        {"not a token", "not-a-token", kNow, LiveKitTokenError::Malformed},
        {"claims not json", forge(kHeader, "{", kCredentials.secret), kNow, LiveKitTokenError::Malformed},
    };
    for (const auto& c : cases) {
        const auto result = verifyLiveKitToken(c.token, kCredentials, at(c.now));
        if (!c.expected) {
            EXPECT_TRUE(result) << c.name;
            continue;
        }
        // Has to be an ASSERT: error() may only be read from a result that holds no grant. A token
        // accepted by mistake therefore ends the loop at that case.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), *c.expected) << c.name;
    }
}

}  // namespace
}  // namespace parlune::service::voice
