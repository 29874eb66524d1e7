/*
 * Runs tables of usernames and email addresses through their validators. An accepted input must
 * come back in its normalised form, and a refused one must carry the validator's own error code;
 * an empty expected value marks a refusal. The last test tells an email identifier from a
 * username.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth/error_codes.h"
#include "auth/usernames.h"

namespace parlune::service::auth {
namespace {

TEST(AuthUsernames, Rules) {
    struct Case {
        std::string input;
        std::string normalised;  // empty: refused
    };
    // Accepted names have 3 to 32 characters. The separators '.', '-' and '_' may stand neither at
    // an end nor next to each other, and blanks are refused, not trimmed.
    const std::vector<Case> cases = {
        {"abc", "abc"},
        {"ab", ""},
        {std::string(32, 'a'), std::string(32, 'a')},
        {std::string(33, 'a'), ""},
        {"Alex_Playing", "alex_playing"},  // lower-cased, as the client does while typing
        {"a.b-c_d", "a.b-c_d"},
        {"user2026", "user2026"},
        {"007", "007"},
        {"a..b", ""},
        {"a._b", ""},
        {".abc", ""},
        {"abc-", ""},
        {"_abc", ""},
        {"ab c", ""},
        {" abc", ""},
        {"abc@x", ""},
        {"ab+c", ""},
        {"\xC3\xBC"
         "ser",
         ""},  // "üser": English letters only
    };
    for (const auto& c : cases) {
        const auto result = validateUsername(c.input);
        if (c.normalised.empty()) {
            // ASSERT and not EXPECT: error() may only be read when there is no value, just as
            // *result below needs one.
            ASSERT_FALSE(result) << c.input;
            EXPECT_EQ(result.error(), error_code::kUsernameInvalid);
        } else {
            ASSERT_TRUE(result) << c.input;
            EXPECT_EQ(*result, c.normalised);
        }
    }
    // The explicit length keeps the NUL and the "c". Without it the input would be "ab", refused
    // merely for being too short.
    EXPECT_FALSE(validateUsername(std::string("ab\0c", 4)));
}

TEST(AuthUsernames, EmailShape) {
    struct Case {
        std::string input;
        std::string normalised;  // empty: refused
    };
    // Unlike usernames, addresses lose their outer blanks before the check. The long rows probe
    // separate limits: 65 characters before the '@', a label of 64, and a total of 2 + 3 * 63 + 3
    // + 61 = 255 whose labels all fit, so only the total can refuse it.
    const std::vector<Case> cases = {
        {"alex@example.com", "alex@example.com"},
        {"  Alex.Smith+chat@Mail.Example.COM ", "alex.smith+chat@mail.example.com"},
        {"a@b.co", "a@b.co"},
        {"", ""},
        {"alex", ""},
        {"@example.com", ""},
        {"alex@", ""},
        {"alex@localhost", ""},
        {"alex@@example.com", ""},
        {"al@ex@example.com", ""},
        {"alex@example..com", ""},
        {"alex@-example.com", ""},
        {"alex@example.com.", ""},
        {"al ex@example.com", ""},
        {"alex@exa_mple.com", ""},
        {"al\"ex@example.com", ""},
        {std::string(65, 'a') + "@example.com", ""},
        {"a@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd') + ".com",
         "a@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd') + ".com"},
        {"a@" + std::string(64, 'b') + ".com", ""},
        {"a@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd') + "." +
             std::string(61, 'e'),
         ""},  // 255 characters
    };
    for (const auto& c : cases) {
        const auto result = validateEmail(c.input);
        if (c.normalised.empty()) {
            ASSERT_FALSE(result) << c.input;
            EXPECT_EQ(result.error(), error_code::kEmailInvalid);
        } else {
            ASSERT_TRUE(result) << c.input;
            EXPECT_EQ(*result, c.normalised);
        }
    }
}

TEST(AuthUsernames, IdentifierKind) {
    EXPECT_TRUE(identifierIsEmail("alex@example.com"));
    EXPECT_FALSE(identifierIsEmail("alex"));
}

}  // namespace
}  // namespace parlune::service::auth
