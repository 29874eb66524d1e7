// The notification centre: paging, counts, read marks and the counts event they send.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "http/json_util.h"
#include "hub_test_client.h"
#include "social_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// These ids are plain row ids. On the wire they appear in hexadecimal inside a UUID shape, so 77
// ends in 4d and 88 ends in 58 in the expected JSON below.
constexpr std::int64_t kGeneral = 77;
constexpr std::int64_t kRandom = 88;
constexpr std::int64_t kTrip = 9;

// Builds the whole hub record for a counts event: type 1 is an invocation, and the counts object
// is its single argument. Taking the same text as the HTTP answer lets one string check both.
json::value countsUpdated(const char* counts) {
    return json::object{{"type", 1},
                        {"target", "NotificationCountsUpdated"},
                        {"arguments", json::array{json::parse(counts)}}};
}

TEST(Notifications, PagesRunNewestFirstAndRefuseBadQueries) {
    SocialService social;
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(social.notify(social.deniz, notice("system")));
    // Zoe's notification is the newest of all, so it would head the first page if the list were
    // not limited to the person asking.
    social.notify(social.zoe, notice("system"));

    std::vector<std::string> seen;
    std::string target = "/api/notifications?limit=2";
    // Five notifications at two per page come as 2, 2 and 1. The first two pages must carry a
    // cursor and the third must not, so the loop also proves where the paging ends.
    for (int page = 0; page < 3; ++page) {
        const auto answer = social.get(target, social.deniz);
        ASSERT_EQ(answer.status, 200U) << answer.body;
        const auto body = answer.json();
        for (const auto& item : body.at("notifications").as_array())
            seen.emplace_back(item.at("id").as_string());
        const auto& cursor = body.at("nextCursor");
        if (page < 2) {
            ASSERT_TRUE(cursor.is_string());
            // The cursor goes back unchanged as "before", so the next page continues below the
            // last one without a gap or a repeat.
            target = "/api/notifications?limit=2&before=" + std::string(cursor.as_string());
        } else {
            EXPECT_TRUE(cursor.is_null());
        }
    }
    // ids was filled oldest first, so reading it backwards gives the expected newest-first order
    // over all three pages.
    EXPECT_EQ(seen, std::vector<std::string>(ids.rbegin(), ids.rend()));
    // Without a limit the default page must hold at least these five.
    EXPECT_EQ(social.get("/api/notifications", social.deniz).json().at("notifications").as_array().size(),
              5U);

    // Each query breaks one parameter, and the error must name that parameter. The last one
    // decodes to 1' OR 1, which starts with a valid number, so a parser that stopped after the
    // leading digits would wrongly accept it.
    const struct {
        const char* query;
        const char* field;
    } bad[] = {
        {"limit=0", "limit"},     {"limit=101", "limit"}, {"limit=abc", "limit"},
        {"limit=-1", "limit"},    {"limit=2.5", "limit"}, {"limit=", "limit"},
        {"before=abc", "before"}, {"before=0", "before"}, {"before=1%27%20OR%201", "before"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.query);
        const auto answer = social.get(std::string("/api/notifications?") + c.query, social.deniz);
        expectError(answer, 400, "common.validation_failed");
        EXPECT_EQ(answer.json().at("metadata").at("field"), json::value(c.field));
    }
}

// Compares the complete list with one literal object. A missing, renamed or extra field fails the
// test, and fields without a value must be present as null rather than left out.
TEST(Notifications, TheWireFormNamesWhatANotificationPointsTo) {
    SocialService social;
    auto content = notice("user_tagged", kGeneral);
    content.actorId = SocialService::id(social.ada);
    content.serverId = 4;
    content.serverName = "Lounge";
    content.channelName = "general";
    content.messageId = 12;
    content.body = "hi <@1>";
    // The creation time is given explicitly so that createdAt can be compared exactly, down to the
    // milliseconds.
    const auto id = social.notify(social.deniz, content, "2026-02-03T04:05:06.789Z");
    const auto list = social.get("/api/notifications", social.deniz).json();
    // The actor is expected as a nested object with the display name, although the notification
    // was given only the actor's id. The outer parentheses keep the macro from splitting the
    // braces at their commas.
    EXPECT_EQ(list.at("notifications"),
              (json::array{json::object{
                  {"id", id},
                  {"type", "user_tagged"},
                  {"friendshipId", nullptr},
                  {"serverId", http::idToString(4)},
                  {"serverName", "Lounge"},
                  {"channelId", http::idToString(kGeneral)},
                  {"channelName", "general"},
                  {"messageId", http::idToString(12)},
                  {"conversationId", nullptr},
                  {"conversationName", nullptr},
                  {"conversationMessageId", nullptr},
                  {"actor",
                   json::object{{"userId", social.ada.id}, {"displayName", "ada"}, {"avatarUrl", nullptr}}},
                  {"title", nullptr},
                  {"body", "hi <@1>"},
                  {"isRead", false},
                  {"createdAt", "2026-02-03T04:05:06.789Z"},
                  {"readAt", nullptr}}}));
}

// Walks one set of notifications through every kind of read mark. The steps depend on their order,
// because each expected count starts from what the earlier marks left unread.
TEST(Notifications, ReadMarksCoverOnlyTheirTargetAndAnnounceTheNewCounts) {
    SocialService social;
    // Deniz gets six: three in the general channel, one in the random channel, one in a
    // conversation and one from the system. Only the two tags in general and the one in random
    // count as mentions, which gives 2 and 1 below.
    const auto tagged = social.notify(social.deniz, notice("user_tagged", kGeneral));
    social.notify(social.deniz, notice("role_tagged", kGeneral));
    social.notify(social.deniz, notice("reply_received", kGeneral));  // unread, but not a mention
    social.notify(social.deniz, notice("user_tagged", kRandom));
    social.notify(social.deniz, notice("conversation_message_received", std::nullopt, kTrip));
    social.notify(social.deniz, notice("system"));
    const auto zoes = social.notify(social.zoe, notice("user_tagged", kGeneral));

    EXPECT_EQ(social.get("/api/notifications/unread-count", social.deniz).json(),
              json::parse(R"({"unreadCount":6})"));
    EXPECT_EQ(
        social.get("/api/notifications/channel-tag-counts", social.deniz).json(),
        json::parse(
            R"({"channelTagCounts":[{"channelId":"00000000-0000-0000-0000-00000000004d","count":2},{"channelId":"00000000-0000-0000-0000-000000000058","count":1}]})"));

    // The hubs open after the notifications are written and before the first mark, so the first
    // record Deniz reads belongs to the first step.
    auto denizHub = HubTestClient::open(social.service.server(), social.deniz.accessToken);
    auto zoeHub = HubTestClient::open(social.service.server(), social.zoe.accessToken);
    ASSERT_TRUE(denizHub && zoeHub);
    // The unread count runs 6, 5, 3, 2, 2, 0. The single id removes one tag, the channel mark
    // removes the role tag and the reply, and the conversation mark removes its one message. The
    // tag in random and the system notification remain until everything is marked.
    const struct {
        const char* label;
        json::object body;
        const char* counts;  // the answer, and the event when anything changed
        bool changes;
    } steps[] = {
        // Zoe's id is ignored: a mark never reaches someone else's notification.
        {"one of mine and one of zoe's",
         {{"notificationIds", json::array{json::string(tagged), json::string(zoes)}}},
         R"({"unreadCount":5,"channelTagCounts":[{"channelId":"00000000-0000-0000-0000-00000000004d","count":1},{"channelId":"00000000-0000-0000-0000-000000000058","count":1}]})",
         true},
        {"a channel",
         {{"channelId", http::idToString(kGeneral)}},
         R"({"unreadCount":3,"channelTagCounts":[{"channelId":"00000000-0000-0000-0000-000000000058","count":1}]})",
         true},
        {"a conversation",
         {{"conversationId", http::idToString(9)}},
         R"({"unreadCount":2,"channelTagCounts":[{"channelId":"00000000-0000-0000-0000-000000000058","count":1}]})",
         true},
        {"the same conversation again",
         {{"conversationId", http::idToString(9)}},
         R"({"unreadCount":2,"channelTagCounts":[{"channelId":"00000000-0000-0000-0000-000000000058","count":1}]})",
         false},
        {"everything", {{"markAll", true}}, R"({"unreadCount":0,"channelTagCounts":[]})", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        const auto answer = social.service.callJson(verb::post, "/api/notifications/read",
                                                    social.deniz.accessToken, step.body);
        ASSERT_EQ(answer.status, 200U) << answer.body;
        // The answer carries the new counts even when the mark changed nothing, so the repeated
        // conversation mark still answers 2.
        EXPECT_EQ(answer.json(), json::parse(step.counts));
        // A mark that changed nothing sends nothing: the next event is the next step's.
        if (step.changes) {
            EXPECT_EQ(denizHub->nextRecord(), countsUpdated(step.counts));
        }
    }
    // A read mark sets both the flag and the time. After the last step no notification of Deniz's
    // may lack either.
    const auto marked = social.get("/api/notifications", social.deniz).json();
    for (const auto& item : marked.at("notifications").as_array()) {
        EXPECT_EQ(item.at("isRead"), json::value(true));
        EXPECT_TRUE(item.at("readAt").is_string());
    }

    // Zoe's notification is still unread, and the first event she hears is her own mark.
    const auto zoeMark = social.service.callJson(verb::post, "/api/notifications/read",
                                                 social.zoe.accessToken, json::object{{"markAll", true}});
    EXPECT_EQ(zoeMark.status, 200U) << zoeMark.body;
    // Had one of Deniz's marks been announced to Zoe, that record would be waiting here in front
    // of her own.
    EXPECT_EQ(zoeHub->nextRecord(), countsUpdated(R"({"unreadCount":0,"channelTagCounts":[]})"));
}

// Sends bodies that break one rule at a time and compares the stored data once at the end, so a
// partial write by any of them would show up.
TEST(Notifications, BadReadMarksAreRefusedNamingTheFieldAndChangeNothing) {
    SocialService social;
    social.notify(social.deniz, notice("user_tagged", kGeneral));
    // Taken after the notification exists, so marking it by mistake would change the snapshot.
    const auto before = social.service.snapshot();
    // A body without a target is reported under notificationIds. When two targets come together,
    // the expected field is the second one. A single bad entry refuses the whole list, and markAll
    // counts only as a real true: neither false nor the text "true" will do.
    const struct {
        const char* body;
        const char* field;
    } cases[] = {
        {"{}", "notificationIds"},
        {R"({"channelId": "00000000-0000-0000-0000-00000000004d", "markAll": true})", "markAll"},
        {R"({"notificationIds": ["1"], "conversationId": "9"})", "conversationId"},
        {R"({"notificationIds": "1"})", "notificationIds"},
        {R"({"notificationIds": []})", "notificationIds"},
        {R"({"notificationIds": [1]})", "notificationIds"},
        {R"({"notificationIds": ["1", "x"]})", "notificationIds"},
        {R"({"notificationIds": null})", "notificationIds"},
        {R"({"channelId": 77})", "channelId"},
        {R"({"channelId": "general"})", "channelId"},
        {R"({"conversationId": ""})", "conversationId"},
        {R"({"markAll": false})", "markAll"},
        {R"({"markAll": "true"})", "markAll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto answer =
            social.service.call(verb::post, "/api/notifications/read", social.deniz.accessToken, c.body);
        expectError(answer, 400, "common.validation_failed");
        EXPECT_EQ(answer.json().at("metadata").at("field"), json::value(c.field));
    }
    std::string tooMany = R"({"notificationIds": [)";
    // Builds 501 well-formed ids, so the length of the list is the one thing left to refuse. The
    // comma is written before every id but the first, which keeps the JSON valid once "]}" is
    // added.
    for (int i = 1; i <= 501; ++i) tooMany += (i > 1 ? ",\"" : "\"") + http::idToString(i) + "\"";
    expectError(
        social.service.call(verb::post, "/api/notifications/read", social.deniz.accessToken, tooMany + "]}"),
        400, "common.validation_failed");
    // Covers the table above and the oversized list together.
    EXPECT_EQ(social.service.snapshot(), before);
}

}  // namespace
}  // namespace parlune::service::testkit
