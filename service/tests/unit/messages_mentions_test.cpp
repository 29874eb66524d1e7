/*
 * Checks how mentions in a message turn into notifications. One test feeds text straight to the
 * token parser. The other posts a reply full of mentions through the whole service, then reads
 * each person's notification list and one person's live connection. The fixture builds a server
 * where every person has one different reason to be notified or left out, so a wrong result points
 * to a single rule.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "hub_test_client.h"
#include "messages/mention_notifier.h"
#include "messages_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// The first user stands in the text twice but is listed once, the role goes into its own list, and
// the malformed <@nope> adds nothing.
TEST(MentionTokens, FindsEachUserAndRoleIdOnce) {
    const auto a = http::idToString(11);
    const auto b = http::idToString(12);
    const auto role = http::idToString(13);
    const auto tokens = messages::mentionTokens("hi <@" + a + "> and <@&" + role + "> and <@" + a + "> <@" +
                                                b + "> <@nope> <@" + b);
    EXPECT_EQ(tokens.userIds, (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(tokens.roleIds, (std::vector<std::int64_t>{13}));
}

// Through every real domain: who is notified by a message, and how they hear of it.
class MentionNotifications : public ::testing::Test {
  protected:
    // The steps depend on each other: accounts come before the server, the server before its
    // members, and the member rows before the settings that change them. Checks here are EXPECT
    // because ASSERT cannot be used in a constructor.
    MentionNotifications() {
        author_ = service_.signUp("author");
        for (const auto* name : {"tagged", "muted", "crew", "replied", "hidden"})
            people_[name] = service_.signUp(name);
        const auto created =
            service_.callJson(verb::post, "/api/servers", author_.accessToken, json::object{{"name", "Den"}});
        serverId_ = toRowId(std::string(created.json().at("id").as_string()));
        auto servers = service_.repository<servers::ServerRepository>();
        // The author is not in people_ and needs no adding, having created the server.
        for (const auto& [name, person] : people_)
            EXPECT_TRUE(servers->addMember(serverId_, toRowId(person.id)));
        const auto channels = service_.call(
            verb::get, "/api/servers/" + http::idToString(serverId_) + "/channels", author_.accessToken);
        // The channel that a new server starts with is used for all messages, so no channel has to
        // be created here.
        channelId_ = std::string(channels.json().as_array()[0].at("id").as_string());

        // "muted" takes no mention notifications here; "hidden" cannot see the channel; "crew" holds a
        // mentionable role.
        sql("UPDATE server_members SET mentions_enabled = 0 WHERE user_id = ?1",
            toRowId(people_["muted"].id));
        crewRole_ =
            sql("INSERT INTO roles (server_id, name, position, mentionable) VALUES (?1, 'Crew', 1, 1)",
                serverId_);
        sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", serverId_,
            toRowId(people_["crew"].id), crewRole_);
        // The override is written in two parts: this row says whom and where it applies, and the
        // entry below says which permission is denied. The entry needs this row's id, so the order
        // is fixed.
        const auto rule =
            sql("INSERT INTO permission_overrides (server_id, channel_id, target_type, target_user_id)"
                " VALUES (?1, ?2, 'Member', ?3)",
                serverId_, toRowId(channelId_), toRowId(people_["hidden"].id));
        sql("INSERT INTO permission_override_entries (override_id, permission, effect) VALUES (?1, "
            "'ViewChannel', 'deny')",
            rule);
    }

    // Arranges what no route writes; answers the new row id.
    template <typename... Values>
    std::int64_t sql(std::string_view text, const Values&... values) {
        return runSql(service_.server(), text, values...);
    }

    // Gives the notification types in the order the route lists them, and an empty vector when
    // there are none. Pass only names set up in the constructor: people_[name] would add an empty
    // account for another one.
    std::vector<std::string> typesFor(const std::string& name) {
        const auto answer = service_.call(verb::get, "/api/notifications", people_[name].accessToken);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        std::vector<std::string> types;
        const auto body = answer.json();
        for (const auto& item : body.at("notifications").as_array())
            types.emplace_back(item.at("type").as_string());
        return types;
    }

    FullService service_;
    FullService::Account author_;
    std::map<std::string, FullService::Account> people_;
    std::int64_t serverId_ = 0;
    std::int64_t crewRole_ = 0;
    std::string channelId_;
};

// The replied person is not mentioned in the text, so a notification for them can come only from
// the reply.
TEST_F(MentionNotifications, MentionsAndRepliesNotifyThoseWhoMaySeeThem) {
    const auto question =
        service_.callJson(verb::post, "/api/channels/" + channelId_ + "/messages",
                          people_["replied"].accessToken, json::object{{"content", "question?"}});
    ASSERT_EQ(question.status, 201U) << question.body;
    // Opened after the question was posted, so the first record this connection hears belongs to
    // the reply.
    auto tagged = HubTestClient::open(service_.server(), people_["tagged"].accessToken);
    ASSERT_TRUE(tagged);

    // Puts four user mentions and one role mention into a single message, so people who are
    // skipped must not stop the others from being notified.
    const auto content = "<@" + people_["tagged"].id + "> <@" + people_["muted"].id + "> <@" +
                         people_["hidden"].id + "> <@" + author_.id + "> <@&" + http::idToString(crewRole_) +
                         ">";
    const auto sent =
        service_.callJson(verb::post, "/api/channels/" + channelId_ + "/messages", author_.accessToken,
                          json::object{{"content", content}, {"replyToMessageId", question.json().at("id")}});
    ASSERT_EQ(sent.status, 201U) << sent.body;
    EXPECT_EQ(sent.json().at("content"), json::value(content)) << "tokens are kept as sent";

    // Whole lists are compared, so a second notification for the same message would fail as well
    // as a missing one.
    EXPECT_EQ(typesFor("tagged"), std::vector<std::string>{"user_tagged"});
    EXPECT_EQ(typesFor("crew"), std::vector<std::string>{"role_tagged"});
    EXPECT_EQ(typesFor("replied"), std::vector<std::string>{"reply_received"});
    EXPECT_TRUE(typesFor("muted").empty());
    EXPECT_TRUE(typesFor("hidden").empty());

    std::vector<std::string> heard;
    // Reads the three records that one mention causes for an online viewer. Their order is part of
    // the check: the message, then the notification, then the new count.
    for (int i = 0; i < 3; ++i) {
        const auto event = tagged->nextRecord();
        ASSERT_TRUE(event.has_value());
        heard.emplace_back(event->at("target").as_string());
        if (heard.back() == "NotificationCountsUpdated") {
            // The mention is the first notification this person has, hence 1.
            EXPECT_EQ(event->at("arguments").as_array()[0].at("unreadCount"), 1);
        }
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"NewMessage", "NotificationCreated", "NotificationCountsUpdated"}));
}

}  // namespace
}  // namespace parlune::service::testkit
