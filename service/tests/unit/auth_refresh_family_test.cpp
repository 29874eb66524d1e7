/*
 * Drives RefreshTokenRotation over an in-memory store: startFamily issues the first token, rotate
 * exchanges it for the next, and the tests then read the stored records to see which are used or
 * revoked. The fixture shares one time point between the tests and the rotation, so expiry is
 * reached without waiting. A wrapping store adds a lost race and a failed insert, which the
 * in-memory store alone would not produce.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auth/memory_refresh_token_store.h"
#include "auth/refresh_family.h"
#include "auth/tokens.h"

namespace parlune::service::auth {
namespace {

using std::chrono::hours;
using std::chrono::system_clock;

// Folds a store error and an absent record into the same nullopt, which is enough for tests that
// only ask whether a record is there.
std::optional<RefreshTokenRecord> lookup(RefreshTokenStore& store, const std::string& tokenHash) {
    auto found = store.findByHash(tokenHash);
    return found ? *found : std::nullopt;
}

class AuthRefreshFamilyTest : public ::testing::Test {
  protected:
    // The lambda holds the shared pointer, not the time, so a later advance() is seen by the
    // rotation that already owns a copy of this clock.
    WallClock clock() {
        return [now = now_] { return *now; };
    }
    void advance(system_clock::duration by) { *now_ += by; }

    // Records are keyed by the token's hash, so the token is hashed first. An unknown token fails
    // the test but still returns a default record, so the caller never reads an empty optional.
    RefreshTokenRecord stored(const std::string& token) {
        const auto record = lookup(store_, hashToken(token));
        EXPECT_TRUE(record.has_value()) << "token not stored";
        return record.value_or(RefreshTokenRecord{});
    }

    // Order matters: members are built from top to bottom, and rotation_ needs both now_, through
    // clock(), and store_ to exist already.
    std::shared_ptr<system_clock::time_point> now_ = std::make_shared<system_clock::time_point>(
        system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    MemoryRefreshTokenStore store_;
    RefreshTokenRotation rotation_{store_, hours(24), clock()};
};

TEST_F(AuthRefreshFamilyTest, RotationReplacesTheTokenWithinTheFamily) {
    const auto first = rotation_.startFamily("u1", "session-1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->record.tokenHash, hashToken(first->token));
    EXPECT_EQ(first->record.expiresAt, *now_ + hours(24));

    advance(hours(1));
    const auto second = rotation_.rotate(first->token);
    ASSERT_TRUE(second);
    EXPECT_NE(second->token, first->token);
    EXPECT_EQ(second->record.familyId, "session-1");
    EXPECT_EQ(second->record.userId, "u1");
    EXPECT_EQ(second->record.expiresAt, *now_ + hours(24));  // each rotation renews the lifetime
    EXPECT_TRUE(stored(first->token).used);
    EXPECT_FALSE(stored(second->token).used);

    EXPECT_TRUE(rotation_.rotate(second->token));
}

TEST_F(AuthRefreshFamilyTest, ReusingAnExchangedTokenRevokesTheWholeFamily) {
    const auto first = *rotation_.startFamily("u1", "session-1");
    const auto other = *rotation_.startFamily("u1", "session-2");
    const auto second = *rotation_.rotate(first.token);

    // The thief (or the victim) presents the old token again: both lose the session.
    const auto replay = rotation_.rotate(first.token);
    ASSERT_FALSE(replay);
    EXPECT_EQ(replay.error(), RefreshFailure::Reused);
    // The second token has not been presented since it was issued, so its revocation can only have
    // come through the family it shares with the first.
    EXPECT_TRUE(stored(second.token).revoked);

    const auto current = rotation_.rotate(second.token);
    ASSERT_FALSE(current);
    EXPECT_EQ(current.error(), RefreshFailure::Revoked);
    // Other sessions of the same user go on.
    EXPECT_TRUE(rotation_.rotate(other.token));
}

TEST_F(AuthRefreshFamilyTest, RefusesUnknownExpiredAndRevokedTokens) {
    const auto live = *rotation_.startFamily("u1", "session-1");
    const auto signedOut = *rotation_.startFamily("u1", "session-2");
    ASSERT_TRUE(store_.revokeFamily("session-2"));

    struct Case {
        std::string name;
        std::string token;
        RefreshFailure expected;
    };
    // The stored hash is refused because whatever is presented gets hashed before the lookup, so a
    // value copied out of the store does not work as a token.
    const std::vector<Case> cases = {
        {"empty", "", RefreshFailure::Unknown},
        {"never issued", generateOpaqueToken(), RefreshFailure::Unknown},
        {"stored hash instead of token", live.record.tokenHash, RefreshFailure::Unknown},
        {"signed out", signedOut.token, RefreshFailure::Revoked},
    };
    for (const auto& c : cases) {
        const auto result = rotation_.rotate(c.token);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.expected) << c.name;
    }

    // Exactly the lifetime given to rotation_: now equals expiresAt, and that instant already
    // counts as expired.
    advance(hours(24));
    const auto expired = rotation_.rotate(live.token);
    ASSERT_FALSE(expired);
    EXPECT_EQ(expired.error(), RefreshFailure::Expired);
    EXPECT_FALSE(stored(live.token).used);  // an expired token is refused, not consumed
}

// A store where another request exchanges the token between the read and the mark.
class RacingStore final : public RefreshTokenStore {
  public:
    // The record is read before the rival marks it, so the caller holds an unused record while the
    // store already has it as used.
    std::expected<std::optional<RefreshTokenRecord>, StoreError> findByHash(std::string_view hash) override {
        auto found = inner.findByHash(hash);
        // The flag is cleared on the first hit, so one armed race affects one read. A lookup that
        // finds nothing leaves it armed.
        if (raceNextRead && found && found->has_value()) {
            raceNextRead = false;
            (void)inner.markUsed(hash);
        }
        return found;
    }
    std::expected<bool, StoreError> markUsed(std::string_view hash) override { return inner.markUsed(hash); }
    std::expected<void, StoreError> insert(const RefreshTokenRecord& record) override {
        if (failInserts) return std::unexpected(StoreError{"disk full"});
        return inner.insert(record);
    }
    std::expected<void, StoreError> revokeFamily(std::string_view familyId) override {
        return inner.revokeFamily(familyId);
    }

    MemoryRefreshTokenStore inner;
    bool raceNextRead = false;
    bool failInserts = false;
};

TEST(AuthRefreshFamily, ConcurrentExchangeOfOneTokenCountsAsReuse) {
    RacingStore store;
    RefreshTokenRotation rotation(store);
    const auto first = *rotation.startFamily("u1", "session-1");
    // Armed only after startFamily, so that the read inside rotate is the one that races.
    store.raceNextRead = true;
    const auto result = rotation.rotate(first.token);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), RefreshFailure::Reused);
    // Read from the inner store, past the racing wrapper, to see what rotate really left behind.
    const auto record = lookup(store.inner, first.record.tokenHash);
    EXPECT_TRUE(record.has_value() && record->revoked);
}

TEST(AuthRefreshFamily, StorageFailureIsReportedNotSwallowed) {
    RacingStore store;
    RefreshTokenRotation rotation(store);
    store.failInserts = true;
    const auto started = rotation.startFamily("u1", "session-1");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), RefreshFailure::StoreFailed);
}

}  // namespace
}  // namespace parlune::service::auth
