/*
 * Checks who hears of a new message and how often. The first test reads the events the service
 * hands to its hub and compares their targets, while the second opens real hub connections and
 * reads what each device receives. Both send through the HTTP route, so the announcement is tested
 * as a result of an ordinary post.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "hub_test_client.h"
#include "messages_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

class MessageAnnouncements : public MessagesFixture {
  protected:
    // Only members holding a role that grants ViewChannel see the channel.
    void limitViewingTo(const Person& person) {
        // The general grant has to go first, otherwise the lurker would still see the channel
        // without the new role. The owner needs no role to keep seeing it.
        revokeFromEveryone("ViewChannel");
        const auto role = sql("INSERT INTO roles (server_id, name, position) VALUES (?1, 'Readers', 1)",
                              toRowId(serverId_));
        sql("INSERT INTO role_permissions (role_id, permission) VALUES (?1, 'ViewChannel')", role);
        sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", toRowId(serverId_),
            person.rowId(), role);
    }
};

// Three people belong to the server, but only the owner and member_ can view the channel, so
// exactly two events are expected.
TEST_F(MessageAnnouncements, NewMessageGoesToEachViewerOnceAndToNobodyElse) {
    const auto lurker = signUp("lurker");
    join(lurker);
    limitViewingTo(member_);
    // Taking the events empties the queue, so whatever the setup announced is not mistaken for the
    // message's own events.
    service_.hub().takeEvents();

    const auto sent = send(member_, general_, json::object{{"content", "hello"}});
    ASSERT_EQ(sent.status, 201U) << sent.body;
    std::vector<std::string> targets;
    for (const auto& event : service_.hub().takeEvents()) {
        EXPECT_EQ(event.name, "NewMessage");
        // The event carries the same JSON that the sender got as the answer, as its single
        // argument.
        EXPECT_EQ(event.arguments, json::array{sent.json()});
        targets.push_back(event.target);
    }
    // The order among viewers does not matter, so both lists are sorted. A duplicate stays in the
    // list and would still make them differ.
    std::ranges::sort(targets);
    std::vector<std::string> expected{"user:" + owner_.id, "user:" + member_.id};
    std::ranges::sort(expected);
    EXPECT_EQ(targets, expected) << "not the lurker, and not the channel group as well";

    // A refused message announces nothing.
    EXPECT_EQ(send(member_, general_, json::object{{"content", " "}}).status, 400U);
    EXPECT_TRUE(service_.hub().takeEvents().empty());
}

// Returns a JSON null after recording the failure, because ASSERT macros cannot be used in a
// function that returns a value.
json::value nextEvent(HubTestClient& client) {
    auto record = client.nextRecord();
    EXPECT_TRUE(record.has_value());
    return record ? *record : json::value();
}

TEST(MessageAnnouncementsOverTheHub, EveryDeviceOfAViewerGetsEachMessageExactlyOnce) {
    FullService service;
    const auto owner = service.signUp("owner");
    const auto member = service.signUp("member");
    const auto created =
        service.callJson(verb::post, "/api/servers", owner.accessToken, json::object{{"name", "Den"}});
    ASSERT_EQ(created.status, 201U) << created.body;
    const auto serverId = std::string(created.json().at("id").as_string());
    ASSERT_TRUE(
        service.repository<servers::ServerRepository>()->addMember(toRowId(serverId), toRowId(member.id)));
    const auto channels =
        service.call(verb::get, "/api/servers/" + serverId + "/channels", owner.accessToken);
    const auto channelId = std::string(channels.json().as_array()[0].at("id").as_string());

    // All connections are open before anything is sent: two for the owner and one for the member,
    // so delivery per user and per device can be told apart.
    auto desk = HubTestClient::open(service.server(), owner.accessToken);
    auto laptop = HubTestClient::open(service.server(), owner.accessToken);
    auto phone = HubTestClient::open(service.server(), member.accessToken);
    ASSERT_TRUE(desk && laptop && phone);
    // The desk has the server and the channel open as well: still one copy.
    desk->invoke("JoinServer", serverId, "server");
    // Waiting for each answer makes sure the joins have been handled before the first message is
    // posted.
    EXPECT_EQ(nextEvent(*desk).at("invocationId"), "server");
    desk->invoke("JoinChannel", channelId, "channel");
    EXPECT_EQ(nextEvent(*desk).at("invocationId"), "channel");

    std::vector<std::string> sent;
    // Each of the two people writes once, so every device must also hear the message its own user
    // wrote.
    for (const auto& [who, text] : {std::pair{owner, "first"}, std::pair{member, "second"}}) {
        const auto answer = service.callJson(verb::post, "/api/channels/" + channelId + "/messages",
                                             who.accessToken, json::object{{"content", text}});
        ASSERT_EQ(answer.status, 201U) << answer.body;
        sent.emplace_back(answer.json().at("id").as_string());
    }
    for (auto* device : {desk.get(), laptop.get(), phone.get()}) {
        for (const auto& id : sent) {
            const auto event = nextEvent(*device);
            ASSERT_TRUE(event.is_object());
            EXPECT_EQ(event.at("target"), "NewMessage");
            EXPECT_EQ(event.at("arguments").as_array().at(0).at("id"), json::value(id));
        }
        // Nothing else was queued before this answer.
        device->invoke("Ping", std::nullopt, "after");
        // A second copy of a message would be read here in place of the answer and fail the test.
        EXPECT_EQ(nextEvent(*device).at("invocationId"), "after");
    }
}

}  // namespace
}  // namespace parlune::service::testkit
