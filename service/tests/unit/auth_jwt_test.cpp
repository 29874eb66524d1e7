/*
 * Pins down how access tokens are issued and verified, with time passed in as a value so that
 * nothing depends on the real clock. One test round-trips a token through the issuer. The others
 * build tokens from raw header and claims text and hand them to verifyJwt with a chosen secret and
 * moment, checking which error comes back as well as the refusal. The tests share the secrets, the
 * base time and the sample header and claims, so changing one of these shifts several
 * expectations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth/jwt.h"
#include "auth/tokens.h"
#include "signed_token_test_support.h"

namespace parlune::service::auth {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;
using testkit::forge;

const std::vector<unsigned char> kSecret(32, 0x5a);
// Same length as kSecret, so a token signed with it can differ only in key content, not in key
// size.
const std::vector<unsigned char> kOtherSecret(32, 0xa5);
constexpr std::int64_t kNow = 1'800'000'000;

// Counts from the Unix epoch, which is also the epoch of system_clock, so the result compares
// directly with iat and exp.
system_clock::time_point at(std::int64_t unixSeconds) {
    return system_clock::time_point(seconds(unixSeconds));
}

// Compared character for character with the header of an issued token, so key order and spacing
// matter here.
constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";
// iat equals kNow and exp lies 900 seconds later; the expiry test relies on that exact boundary.
constexpr std::string_view kClaims = R"({"sub":"42","sid":"s1","iat":1800000000,"exp":1800000900,"jti":"j"})";

std::vector<std::string> splitParts(const std::string& token) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "h.p.s" the dots at 1 and 3 yield "h" and "p", and start ends at 4.
    for (std::size_t dot = token.find('.'); dot != std::string::npos; dot = token.find('.', start)) {
        parts.push_back(token.substr(start, dot - start));
        start = dot + 1;
    }
    // The rest after the last dot is kept even when empty, so "a.b." gives three parts and text
    // without a dot gives one.
    parts.push_back(token.substr(start));
    return parts;
}

TEST(AuthJwt, IssuedTokenVerifiesToTheSameClaims) {
    const auto issuer = AccessTokenIssuer::create(kSecret, seconds(900), [] { return at(kNow); });
    ASSERT_TRUE(issuer);
    const auto issued = issuer->issue("42", "session-7");
    EXPECT_EQ(issued.claims.subject, "42");
    EXPECT_EQ(issued.claims.sessionId, "session-7");
    EXPECT_EQ(issued.claims.issuedAt, kNow);
    EXPECT_EQ(issued.claims.expiresAt, kNow + 900);
    EXPECT_FALSE(issued.claims.tokenId.empty());

    const auto verified = issuer->verify(issued.token);
    ASSERT_TRUE(verified);
    EXPECT_EQ(*verified, issued.claims);
    // The header is exactly the fixed one, so no other service reads a different algorithm from it.
    EXPECT_EQ(splitParts(issued.token)[0], base64UrlEncode(kHeader));
    // The clock is frozen and the arguments are equal, so the token id has to differ by something
    // other than time or input.
    EXPECT_NE(issuer->issue("42", "session-7").claims.tokenId, issued.claims.tokenId);
}

TEST(AuthJwt, ExpiryIsToldApartFromForgery) {
    const std::string token = forge(kHeader, kClaims, kSecret);
    // The last valid second is 1800000899; at exp itself, 1800000900, the token already counts as
    // expired.
    EXPECT_TRUE(verifyJwt(token, kSecret, at(1800000899)));
    const auto atExpiry = verifyJwt(token, kSecret, at(1800000900));
    ASSERT_FALSE(atExpiry);
    EXPECT_EQ(atExpiry.error(), JwtError::Expired);
    EXPECT_TRUE(isExpired(atExpiry.error()));

    // An expired token with a wrong signature is a forgery, not something a refresh would cure.
    const auto forgedAndExpired = verifyJwt(forge(kHeader, kClaims, kOtherSecret), kSecret, at(1900000000));
    ASSERT_FALSE(forgedAndExpired);
    EXPECT_EQ(forgedAndExpired.error(), JwtError::BadSignature);
}

TEST(AuthJwt, RejectsForgedAndMalformedTokens) {
    const std::string good = forge(kHeader, kClaims, kSecret);
    const auto parts = splitParts(good);
    std::string flippedSignature = good;
    // Picks a character that differs from the present one; always writing 'A' would leave a
    // signature ending in 'A' unchanged.
    flippedSignature.back() = flippedSignature.back() == 'A' ? 'B' : 'A';
    const std::string otherClaims = R"({"sub":"1","sid":"s1","iat":1800000000,"exp":1800000900,"jti":"j"})";

    struct Case {
        std::string name;
        std::string token;
        JwtError expected;
    };
    // The expected errors also fix the order of checks: an unsupported algorithm is reported even
    // when the signature is empty or made with the right secret. An empty third part is a bad
    // signature, while a missing one is malformed.
    const std::vector<Case> cases = {
        {"wrong secret", forge(kHeader, kClaims, kOtherSecret), JwtError::BadSignature},
        {"claims swapped after signing", parts[0] + "." + base64UrlEncode(otherClaims) + "." + parts[2],
         JwtError::BadSignature},
        {"signature changed", flippedSignature, JwtError::BadSignature},
        {"signature dropped", parts[0] + "." + parts[1] + ".", JwtError::BadSignature},
        {"alg none unsigned",
         base64UrlEncode(std::string_view(R"({"alg":"none","typ":"JWT"})")) + "." + parts[1] + ".",
         JwtError::UnsupportedAlgorithm},
        {"alg none signed", forge(R"({"alg":"none"})", kClaims, kSecret), JwtError::UnsupportedAlgorithm},
        {"alg lower case", forge(R"({"alg":"hs256"})", kClaims, kSecret), JwtError::UnsupportedAlgorithm},
        {"alg HS512", forge(R"({"alg":"HS512"})", kClaims, kSecret), JwtError::UnsupportedAlgorithm},
        {"alg missing", forge(R"({"typ":"JWT"})", kClaims, kSecret), JwtError::UnsupportedAlgorithm},
        {"empty", "", JwtError::Malformed},
        {"two parts", parts[0] + "." + parts[1], JwtError::Malformed},
        {"four parts", good + ".x", JwtError::Malformed},
        {"padded header", parts[0] + "=." + parts[1] + "." + parts[2], JwtError::Malformed},
        {"header not json", forge("not json", kClaims, kSecret), JwtError::Malformed},
        {"claims not an object", forge(kHeader, "[1,2]", kSecret), JwtError::Malformed},
        {"exp missing", forge(kHeader, R"({"sub":"42","sid":"s1","iat":1,"jti":"j"})", kSecret),
         JwtError::Malformed},
        {"exp as text",
         forge(kHeader, R"({"sub":"42","sid":"s1","iat":1,"exp":"1900000000","jti":"j"})", kSecret),
         JwtError::Malformed},
        {"sub as number",
         forge(kHeader, R"({"sub":42,"sid":"s1","iat":1,"exp":1900000000,"jti":"j"})", kSecret),
         JwtError::Malformed},
        {"sid missing", forge(kHeader, R"({"sub":"42","iat":1,"exp":1900000000,"jti":"j"})", kSecret),
         JwtError::Malformed},
        {"oversized", std::string(9000, 'a'), JwtError::Malformed},
    };
    for (const auto& c : cases) {
        // kNow is earlier than every exp in the table, so expiry cannot be the reason for a
        // refusal.
        const auto result = verifyJwt(c.token, kSecret, at(kNow));
        // A wrongly accepted token ends the test here, before error() is read; a wrong error kind
        // only fails its own case.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.expected) << c.name;
    }
}

TEST(AuthJwt, IssuerRefusesWeakConfiguration) {
    // One byte short of the 32 that kSecret has, which marks the lower limit from both sides.
    const std::vector<unsigned char> shortSecret(31, 1);
    const auto weak = AccessTokenIssuer::create(shortSecret);
    ASSERT_FALSE(weak);
    EXPECT_EQ(weak.error(), AccessTokenIssuer::ConfigError::SecretTooShort);
    const auto noLifetime = AccessTokenIssuer::create(kSecret, seconds(0));
    ASSERT_FALSE(noLifetime);
    EXPECT_EQ(noLifetime.error(), AccessTokenIssuer::ConfigError::LifetimeNotPositive);
    EXPECT_EQ(AccessTokenIssuer::create(kSecret)->lifetime(), seconds(15 * 60));
}

}  // namespace
}  // namespace parlune::service::auth
