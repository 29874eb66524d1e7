/*
 * Checks password hashing, verification and validation. The hashing tests make their hash at the
 * minimal cost and pass it on to verify() or needsRehash(), so they depend on no stored sample.
 * The validation test walks a table and expects one error code for every refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth/error_codes.h"
#include "auth/passwords.h"

namespace parlune::service::auth {
namespace {

TEST(AuthPasswords, HashVerifiesOnlyTheSamePassword) {
    const PasswordHasher hasher(PasswordHashCost::minimal());
    const auto hash = hasher.hash("correct horse");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->starts_with("$argon2id$"));
    EXPECT_TRUE(hasher.verify(*hash, "correct horse"));
    EXPECT_FALSE(hasher.verify(*hash, "correct horsE"));
    EXPECT_FALSE(hasher.verify(*hash, ""));
    // A fresh salt each time: equal passwords do not give equal hashes.
    EXPECT_NE(*hasher.hash("correct horse"), *hash);
}

TEST(AuthPasswords, StoredValuesThatAreNoHashNeverVerify) {
    const PasswordHasher hasher(PasswordHashCost::minimal());
    auto hash = *hasher.hash("correct horse");
    // Four characters short, the value still begins like a real hash, so looking at the prefix
    // alone would not refuse it.
    const std::string truncated = hash.substr(0, hash.size() - 4);
    // The NUL counts in the string's length. Read as a C string, this value would equal the valid
    // hash and verify.
    const std::string withNul = hash + std::string(1, '\0');
    for (const std::string& stored : {std::string(), std::string("correct horse"), truncated, withNul}) {
        EXPECT_FALSE(hasher.verify(stored, "correct horse")) << stored;
    }
}

TEST(AuthPasswords, RehashIsAskedWhenTheCostChanges) {
    const PasswordHasher cheap(PasswordHashCost::minimal());
    const auto hash = *cheap.hash("correct horse");
    EXPECT_FALSE(cheap.needsRehash(hash));
    // Only the stored string is handed over, so the cost it was made with must be readable from
    // it, without the password.
    EXPECT_TRUE(PasswordHasher(PasswordHashCost::interactive()).needsRehash(hash));
}

TEST(AuthPasswords, ValidationRules) {
    struct Case {
        std::string password;
        bool ok;
    };
    // The minimum of 8 is counted in UTF-16 units, while the maximum is counted in bytes.
    const std::vector<Case> cases = {
        {"", false},
        {"1234567", false},
        {"12345678", true},
        {"       8", true},  // blanks count: the client does not trim passwords
        {"\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7",
         false},  // 7 x "ç": 14 bytes, 7 characters
        {"\xF0\x9F\x94\x91\xF0\x9F\x94\x91\xF0\x9F\x94\x91\xF0\x9F\x94\x91",
         true},                      // 4 emoji = 8 UTF-16 units
        {"abcdefg\xFF", false},      // not UTF-8
        {"abcdefg\xC0\xAF", false},  // overlong encoding
        {"abcdefg\xE2\x82", false},  // cut-off sequence
        {std::string(kMaximumPasswordBytes, 'x'), true},
        {std::string(kMaximumPasswordBytes + 1, 'x'), false},
    };
    for (const auto& c : cases) {
        const auto result = validatePassword(c.password);
        EXPECT_EQ(result.has_value(), c.ok) << c.password;
        if (!result) {
            EXPECT_EQ(result.error(), error_code::kCredentialRequired);
        }
    }
}

}  // namespace
}  // namespace parlune::service::auth
