/*
 * Checks how the in-process publisher picks recipients and what it sends them, with no network
 * involved. The fixture fills a group registry with four connections of three users, the publisher
 * looks its targets up there, and a recording sink keeps the frames by connection id. Tests
 * publish and then compare the ids that received something with the expected set, so a missing
 * recipient fails as surely as an extra one.
 */
#include "hub/publisher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hub/protocol.h"

namespace hub = parlune::service::hub;
namespace json = boost::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RecordingSink : public hub::ConnectionSink {
  public:
    void sendText(const std::string& connectionId, const hub::SharedFrame& frame) override {
        // Keeps the shared frame itself and not a copy of its text, so tests can compare buffer
        // addresses as well as contents.
        sent[connectionId].push_back(frame);
    }
    std::map<std::string, std::vector<hub::SharedFrame>> sent;
};

class HubPublisher : public ::testing::Test {
  protected:
    void SetUp() override {
        groups.openConnection("a1", "alice");
        groups.openConnection("a2", "alice");
        groups.openConnection("b1", "bob");
        groups.openConnection("c1", "carol");
        groups.addToGroup("a1", hub::channelGroup("ch"));
        groups.addToGroup("b1", hub::channelGroup("ch"));
    }

    std::set<std::string> recipients() const {
        std::set<std::string> ids;
        // An id appears once however many frames it got; tests that care about the number look at
        // the frame list.
        for (const auto& [id, frames] : sink.sent) ids.insert(id);
        return ids;
    }

    hub::GroupRegistry groups;
    RecordingSink sink;
    // Built from the two members above, so it has to stay declared after them.
    hub::InProcessPublisher publisher{groups, sink};
};

TEST_F(HubPublisher, GroupEventReachesExactlyItsMembersWithOneSharedFrame) {
    publisher.publishToGroup(hub::channelGroup("ch"), "TypingStarted",
                             json::array{json::parse(R"({"channelId":"ch","userId":"alice"})")});
    EXPECT_EQ(recipients(), (std::set<std::string>{"a1", "b1"}));
    ASSERT_EQ(sink.sent["a1"].size(), 1U);
    ASSERT_EQ(sink.sent["b1"].size(), 1U);
    // Serialised once: every member gets the very same buffer.
    EXPECT_EQ(sink.sent["a1"][0].get(), sink.sent["b1"][0].get());
    // The separator is part of the frame, so the sink receives text that is ready to send.
    EXPECT_EQ(
        *sink.sent["a1"][0],
        std::string(
            R"({"type":1,"target":"TypingStarted","arguments":[{"channelId":"ch","userId":"alice"}]})") +
            hub::kRecordSeparator);
}

TEST_F(HubPublisher, UserEventReachesEveryConnectionOfThatUser) {
    publisher.publishToUser("alice", "PlatformAccessRevoked", json::array{});
    EXPECT_EQ(recipients(), (std::set<std::string>{"a1", "a2"}));
    EXPECT_EQ(sink.sent["a1"][0].get(), sink.sent["a2"][0].get());
}

TEST_F(HubPublisher, GroupEventCanLeaveOutConnections) {
    // Puts both of alice's connections in the group, so leaving out only one of them would still
    // show up as an extra recipient.
    groups.addToGroup("a2", hub::channelGroup("ch"));
    publisher.publishToGroupExcept(hub::channelGroup("ch"), groups.connectionsOfUser("alice"),
                                   "TypingStarted", json::array{});
    EXPECT_EQ(recipients(), (std::set<std::string>{"b1"}));
}

TEST_F(HubPublisher, ConnectionEventAndEmptyTargets) {
    publisher.publishToConnection("c1", "ServerRemoved", json::array{json::parse(R"({"serverId":"s"})")});
    EXPECT_EQ(recipients(), (std::set<std::string>{"c1"}));

    // Forgets c1's frame; otherwise the emptiness check below would see it.
    sink.sent.clear();
    publisher.publishToGroup(hub::serverGroup("empty"), "ServerUpdated", json::array{});
    publisher.publishToUser("nobody", "ServerUpdated", json::array{});
    EXPECT_THAT(recipients(), IsEmpty());

    // After a close the connection is no longer a target.
    groups.closeConnection("b1");
    publisher.publishToGroup(hub::channelGroup("ch"), "NewMessage", json::array{});
    EXPECT_EQ(recipients(), (std::set<std::string>{"a1"}));
}

}  // namespace
