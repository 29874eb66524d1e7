/*
 * Covers token generation, the hash under which tokens are stored, the base64url codec and the
 * constant-time comparison. Each is tested on its own, with fixed inputs except for the random
 * tokens.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "auth/tokens.h"

namespace parlune::service::auth {
namespace {

TEST(AuthTokens, OpaqueTokensAreUrlSafeAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string token = generateOpaqueToken();
        // 256 bits at 6 bits a character need 43 characters, which hold 258.
        EXPECT_EQ(token.size(), 43U);  // 32 bytes, unpadded base64url
        EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        EXPECT_TRUE(seen.insert(token).second);
    }
}

TEST(AuthTokens, StorageHashIsHexSha256) {
    // The published SHA-256 example for "abc", so the result is checked against the standard and
    // not against this code.
    EXPECT_EQ(hashToken("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(hashToken("abc"), hashToken("abd"));
}

TEST(AuthTokens, Base64UrlRoundTripAndStrictDecoding) {
    // The length is given because the text contains a NUL. Its first three bytes encode to "-_8A",
    // which covers both characters that differ from standard base64.
    const std::string text("\xfb\xff\x00 binary", 10);
    const auto encoded = base64UrlEncode(std::string_view(text));
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
    const auto decoded = base64UrlDecode(encoded).value_or(std::vector<unsigned char>{});
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), text);

    EXPECT_FALSE(base64UrlDecode("YQ=="));  // padding
    EXPECT_FALSE(base64UrlDecode("+/8"));   // standard alphabet
    EXPECT_FALSE(base64UrlDecode("YR"));    // non-zero trailing bits: a second spelling of "a"
    EXPECT_FALSE(base64UrlDecode("Y Q"));
}

TEST(AuthTokens, ConstantTimeEquals) {
    EXPECT_TRUE(constantTimeEquals("", ""));
    EXPECT_TRUE(constantTimeEquals("token", "token"));
    EXPECT_FALSE(constantTimeEquals("token", "tokem"));
    EXPECT_FALSE(constantTimeEquals("token", "token2"));
}

}  // namespace
}  // namespace parlune::service::auth
