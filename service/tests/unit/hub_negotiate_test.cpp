/*
 * Checks the registry that hands out pending connections on negotiate and turns them into usable
 * ones on claim. The token from the response is the key for the claim, which must come from the
 * same user before the entry expires. Pending entries are limited in total and, if so configured,
 * per user. Each call takes the current time as an argument, so expiry is tested without waiting.
 */
#include "hub/negotiate.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <set>

namespace hub = parlune::service::hub;
namespace json = boost::json;
using Clock = hub::NegotiateRegistry::Clock;

namespace {

class HubNegotiate : public ::testing::Test {
  protected:
    // Entries live 30 seconds, and at most 3 may be pending at once.
    hub::NegotiateRegistry registry{std::chrono::seconds(30), 3};
    Clock::time_point start = Clock::now();
};

TEST_F(HubNegotiate, VersionOneResponseCarriesAFreshTokenAndOnlyWebSockets) {
    auto response = registry.negotiate("u1", 1, start);
    ASSERT_TRUE(response.has_value());
    EXPECT_NE(response->connectionId, response->connectionToken);
    // 16 bytes are 128 bits, and at 6 bits per character that takes 22 characters, the last only
    // partly used.
    EXPECT_EQ(response->connectionToken.size(), 22U);  // 16 random bytes, unpadded base64url
    // The body is compared as text, so the order of the members is fixed too.
    const std::string expected =
        R"({"negotiateVersion":1,"connectionId":")" + response->connectionId + R"(","connectionToken":")" +
        response->connectionToken +
        R"(","availableTransports":[{"transport":"WebSockets","transferFormats":["Text","Binary"]}]})";
    EXPECT_EQ(response->body, expected);
}

TEST_F(HubNegotiate, VersionsAboveOneAreAnsweredWithOneAndZeroUsesTheConnectionId) {
    auto newer = registry.negotiate("u1", 5, start);
    ASSERT_TRUE(newer.has_value());
    // The client asked for version 5, but the answer names the version actually used.
    EXPECT_EQ(json::parse(newer->body).at("negotiateVersion"), 1);

    auto legacy = registry.negotiate("u1", 0, start);
    ASSERT_TRUE(legacy.has_value());
    // Version 0 has no separate token: the body leaves it out, and the connection id itself is the
    // key for the claim below.
    EXPECT_EQ(legacy->connectionToken, legacy->connectionId);
    const auto body = json::parse(legacy->body).as_object();
    EXPECT_EQ(body.at("negotiateVersion"), 0);
    EXPECT_FALSE(body.contains("connectionToken"));
    EXPECT_TRUE(registry.claim(legacy->connectionId, "u1", start).has_value());
}

TEST_F(HubNegotiate, TokenIsClaimedOnceByTheSameUser) {
    auto response = registry.negotiate("u1", 1, start);
    ASSERT_TRUE(response.has_value());

    // An attempt by another user must not use up the token, or a stranger could spoil it for its
    // owner; the claim by u1 that follows still succeeds.
    auto stranger = registry.claim(response->connectionToken, "u2", start);
    ASSERT_FALSE(stranger.has_value());
    EXPECT_EQ(stranger.error(), hub::ConnectRefusal::DifferentUser);

    auto claimed = registry.claim(response->connectionToken, "u1", start + std::chrono::seconds(1));
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->connectionId, response->connectionId);
    EXPECT_EQ(claimed->userId, "u1");

    // A successful claim removes the entry, so a second try looks the same as a token that never
    // existed.
    auto again = registry.claim(response->connectionToken, "u1", start + std::chrono::seconds(2));
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error(), hub::ConnectRefusal::UnknownConnection);
}

TEST_F(HubNegotiate, UnknownAndExpiredTokensAreRefused) {
    auto unknown = registry.claim(std::string_view("no-such-token"), "u1", start);
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error(), hub::ConnectRefusal::UnknownConnection);

    auto response = registry.negotiate("u1", 1, start);
    ASSERT_TRUE(response.has_value());
    // The lifetime is exclusive at its end: an entry made at `start` is already gone at exactly 30
    // seconds.
    auto late = registry.claim(response->connectionToken, "u1", start + std::chrono::seconds(30));
    ASSERT_FALSE(late.has_value());
    EXPECT_EQ(late.error(), hub::ConnectRefusal::UnknownConnection);
    EXPECT_EQ(registry.pendingCount(), 0U);
}

// A claim without an id creates a connection on the spot and leaves no pending entry. Five of them
// succeed although the limit is 3, so that limit does not apply here.
TEST_F(HubNegotiate, WithoutIdEveryRequestGetsItsOwnConnection) {
    std::set<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        auto connection = registry.claim(std::nullopt, "u1", start);
        ASSERT_TRUE(connection.has_value());
        EXPECT_EQ(connection->userId, "u1");
        ids.insert(connection->connectionId);
    }
    EXPECT_EQ(ids.size(), 5U);
    EXPECT_EQ(registry.pendingCount(), 0U);
}

TEST_F(HubNegotiate, PendingConnectionsAreBoundedUntilTheyExpire) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(registry.negotiate("u1", 1, start).has_value());
    // At 29 seconds all three entries still count, so the table is full. At 30 they have expired
    // together, and only the new one is left, hence the count of 1.
    auto full = registry.negotiate("u1", 1, start + std::chrono::seconds(29));
    ASSERT_FALSE(full.has_value());
    EXPECT_EQ(full.error(), hub::NegotiateRefusal::TooManyPending);
    // The expired ones make room again.
    EXPECT_TRUE(registry.negotiate("u1", 1, start + std::chrono::seconds(30)).has_value());
    EXPECT_EQ(registry.pendingCount(), 1U);
}

TEST(HubNegotiateShare, OneUserCannotTakeTheWholeTable) {
    // Room for 10 entries in total but only 2 per user, so the third request is refused for the
    // user's share while the table still has space.
    hub::NegotiateRegistry registry{std::chrono::seconds(30), 10, 2};
    const auto start = Clock::now();
    ASSERT_TRUE(registry.negotiate("greedy", 1, start).has_value());
    const auto second = registry.negotiate("greedy", 1, start);
    ASSERT_TRUE(second.has_value());
    const auto third = registry.negotiate("greedy", 1, start);
    ASSERT_FALSE(third.has_value());
    EXPECT_EQ(third.error(), hub::NegotiateRefusal::UserShareFull);
    EXPECT_TRUE(registry.negotiate("u2", 1, start).has_value());

    // A claimed connection gives its place back, and so do expired ones.
    ASSERT_TRUE(registry.claim(second->connectionToken, "greedy", start).has_value());
    EXPECT_TRUE(registry.negotiate("greedy", 1, start).has_value());
    // The first entry and the one just made fill the share of 2 again. At 30 seconds both have
    // expired, so the last request gets through.
    EXPECT_FALSE(registry.negotiate("greedy", 1, start).has_value());
    EXPECT_TRUE(registry.negotiate("greedy", 1, start + std::chrono::seconds(30)).has_value());
}

// A missing value means version 0, but an empty one is an error. Signs, trailing letters and
// numbers too large for 64 bits must be refused, not cut short or wrapped.
TEST(HubNegotiateVersion, ParsesTheQueryValue) {
    EXPECT_EQ(hub::parseNegotiateVersion(std::nullopt), 0);
    EXPECT_EQ(hub::parseNegotiateVersion("1"), 1);
    EXPECT_EQ(hub::parseNegotiateVersion("2"), 2);
    for (const char* bad : {"", "-1", "1a", "x", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hub::parseNegotiateVersion(std::string_view(bad)).has_value());
    }
}

}  // namespace
