/*
 * Checks the registry that ties connections to users and groups and reports when a user's first
 * connection opens or last one closes. Opening a connection also puts it in its user's own group,
 * explicit joins add further groups, and closing takes it out of all of them. The tests read the
 * state back from both sides, as members of a group and as groups of a connection. The last two
 * cover callbacks that call into the registry again and threads that share one registry.
 */
#include "hub/groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hub = parlune::service::hub;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// The kind prefix keeps equal ids of different kinds apart: server "1" is "server:1" and cannot
// collide with "channel:1". The tests below write these names out by hand, so they depend on this
// format.
TEST(HubGroupNames, AreKindColonId) {
    EXPECT_EQ(hub::serverGroup("1"), "server:1");
    EXPECT_EQ(hub::channelGroup("2"), "channel:2");
    EXPECT_EQ(hub::conversationGroup("3"), "conversation:3");
    EXPECT_EQ(hub::userGroup("4"), "user:4");
}

class HubGroups : public ::testing::Test {
  protected:
    // Must be declared before the registry: members are built in order and destroyed in reverse,
    // so the list the callbacks write to outlives the registry.
    std::vector<std::string> events;
    hub::GroupRegistry registry{hub::PresenceCallbacks{
        [this](const std::string& user) { events.push_back("first:" + user); },
        [this](const std::string& user) { events.push_back("last:" + user); },
    }};
};

TEST_F(HubGroups, ConnectionsJoinAndLeaveGroups) {
    ASSERT_TRUE(registry.openConnection("c1", "u1"));
    ASSERT_TRUE(registry.openConnection("c2", "u2"));
    // The refused open must not change the owner, which the next check confirms: c1 still belongs
    // to u1.
    EXPECT_FALSE(registry.openConnection("c1", "u2"));  // ids are unique
    EXPECT_EQ(registry.userOf("c1"), "u1");

    EXPECT_TRUE(registry.addToGroup("c1", "server:s"));
    EXPECT_TRUE(registry.addToGroup("c2", "server:s"));
    EXPECT_TRUE(registry.addToGroup("c1", "server:s"));  // joining twice is harmless
    EXPECT_THAT(registry.membersOf("server:s"), UnorderedElementsAre("c1", "c2"));
    // "user:u1" was never joined explicitly; it comes from openConnection.
    EXPECT_THAT(registry.groupsOf("c1"), UnorderedElementsAre("server:s", "user:u1"));

    EXPECT_TRUE(registry.removeFromGroup("c1", "server:s"));
    // Removing reports whether there was something to remove, unlike addToGroup, which also
    // returns true for a repeated join.
    EXPECT_FALSE(registry.removeFromGroup("c1", "server:s"));
    EXPECT_THAT(registry.membersOf("server:s"), UnorderedElementsAre("c2"));
    EXPECT_FALSE(registry.isInGroup("c1", "server:s"));

    // A connection that is not open never joins (nothing would ever remove it).
    EXPECT_FALSE(registry.addToGroup("ghost", "server:s"));
    EXPECT_THAT(registry.membersOf("server:s"), UnorderedElementsAre("c2"));
}

TEST_F(HubGroups, ClosingAConnectionLeavesEveryGroup) {
    registry.openConnection("c1", "u1");
    registry.openConnection("c2", "u1");
    registry.addToGroup("c1", "server:s");
    registry.addToGroup("c1", "channel:c");
    registry.addToGroup("c2", "server:s");

    EXPECT_TRUE(registry.closeConnection("c1"));
    EXPECT_FALSE(registry.closeConnection("c1"));
    EXPECT_THAT(registry.membersOf("server:s"), UnorderedElementsAre("c2"));
    // c1 was the only member, so the group is now empty, and asking for its members gives an empty
    // list.
    EXPECT_THAT(registry.membersOf("channel:c"), IsEmpty());
    EXPECT_THAT(registry.membersOf("user:u1"), UnorderedElementsAre("c2"));
    EXPECT_THAT(registry.groupsOf("c1"), IsEmpty());
    EXPECT_EQ(registry.userOf("c1"), std::nullopt);
    // A closed id is treated like one that was never opened.
    EXPECT_FALSE(registry.addToGroup("c1", "server:s"));
}

TEST_F(HubGroups, PresenceFiresOnFirstAndLastConnectionOnly) {
    registry.openConnection("c1", "u1");
    registry.openConnection("c2", "u1");
    registry.openConnection("c3", "u2");
    EXPECT_THAT(registry.connectionsOfUser("u1"), UnorderedElementsAre("c1", "c2"));
    EXPECT_EQ(registry.connectionCount("u1"), 2U);

    registry.closeConnection("c1");
    EXPECT_EQ(registry.connectionCount("u1"), 1U);
    registry.closeConnection("c2");
    registry.closeConnection("c2");  // a second close reports nothing
    registry.openConnection("c4", "u1");

    // Opening c2 adds no event because u1 is already online, and closing c1 adds none because c2
    // remains. Closing c2 takes the count from 1 to 0 and gives "last:u1", so c4 counts as a first
    // connection again. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(events, (std::vector<std::string>{"first:u1", "first:u2", "last:u1", "first:u1"}));
    EXPECT_EQ(registry.connectionCount("u2"), 1U);
    EXPECT_EQ(registry.connectionCount("nobody"), 0U);
}

// The callbacks call connectionCount, so the registry must not hold a non-recursive lock that this
// call needs while it runs them, or the test would hang.
TEST(HubGroupsCallbacks, MayReadTheRegistry) {
    hub::GroupRegistry* self = nullptr;
    // 99 is a count this test can never reach, so a callback that does not run makes the checks
    // fail.
    std::size_t seenAtFirst = 99;
    std::size_t seenAtLast = 99;
    hub::GroupRegistry registry{hub::PresenceCallbacks{
        [&](const std::string& user) { seenAtFirst = self->connectionCount(user); },
        [&](const std::string& user) { seenAtLast = self->connectionCount(user); },
    }};
    // Must be set before the first open, because the callbacks go through this pointer.
    self = &registry;
    registry.openConnection("c1", "u1");
    registry.closeConnection("c1");
    // The change is already applied when a callback runs: the new connection is counted, the
    // closed one no longer is.
    EXPECT_EQ(seenAtFirst, 1U);
    EXPECT_EQ(seenAtLast, 0U);
}

TEST(HubGroupsConcurrency, ParallelOpenJoinCloseLeavesNothingBehind) {
    // Atomic because the callbacks can run on any of the four threads.
    std::atomic<int> online = 0;
    hub::GroupRegistry registry{hub::PresenceCallbacks{
        [&](const std::string&) { ++online; },
        [&](const std::string&) { --online; },
    }};
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < 500; ++i) {
                // Thread and loop number make each connection id unique, as in "c2-17", so opens
                // never clash. The users repeat across threads, so the threads compete over the
                // same first and last connections.
                const std::string connection = "c" + std::to_string(t) + "-" + std::to_string(i);
                const std::string user = "u" + std::to_string(i % 3);
                registry.openConnection(connection, user);
                registry.addToGroup(connection, "server:s");
                (void)registry.membersOf("server:s");
                registry.closeConnection(connection);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_THAT(registry.membersOf("server:s"), IsEmpty());
    for (const char* user : {"u0", "u1", "u2"}) EXPECT_EQ(registry.connectionCount(user), 0U);
    // Every "first" must be paired with one "last", whatever the interleaving; a lost or doubled
    // callback leaves a count other than zero.
    EXPECT_EQ(online.load(), 0);
}

}  // namespace
