/*
 * Checks that idToString() and idFromString() undo each other for positive 64-bit ids, and that
 * text in any of several near-miss forms is rejected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "http/json_util.h"

namespace parlune::service::http {
namespace {

TEST(Ids, RoundTripInTheShapeClientsMatch) {
    // 42 is 0x2a, written in lower case and padded with zeros to 32 hex digits in 8-4-4-4-12
    // groups.
    EXPECT_EQ(idToString(42), "00000000-0000-0000-0000-00000000002a");
    for (const std::int64_t id :
         {std::int64_t{1}, std::int64_t{0xabcdef}, std::numeric_limits<std::int64_t>::max()}) {
        const auto text = idToString(id);
        EXPECT_EQ(text.size(), 36U);
        EXPECT_EQ(idFromString(text), id) << text;
    }
}

TEST(Ids, OnlyTheOneSpellingOfAnIdIsRead) {
    // The 8 that opens the fourth group is bit 63, the sign bit, so that value would not fit a
    // positive id.
    for (const std::string text : {
             "",
             "42",
             "00000000-0000-0000-0000-00000000002A",   // upper case: another spelling of 42
             "00000000-0000-0000-0000-000000000000",   // no row has id 0
             "00000000-0000-0000-0000-00000000002a ",  // trailing space
             "000000000-000-0000-0000-00000000002a",   // hyphen moved
             "00000000-0000-0001-0000-00000000002a",   // beyond 64 bits
             "00000000-0000-0000-8000-000000000000",   // beyond the largest signed id
             "00000000-0000-0000-0000-00000000002g",
         }) {
        EXPECT_EQ(idFromString(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace parlune::service::http
