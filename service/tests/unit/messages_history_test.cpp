/*
 * Checks reading a channel's messages over HTTP: the paged listing, the context window around one
 * message, and which accounts may use either. The tests seed rows with writeHistory, change or add
 * others through sql, and compare the JSON answers with the ids that writeHistory returned. Those
 * ids run from oldest to newest, so slices of that vector are the expected pages. Refusals are
 * checked by status and error code together, since several cases differ only in the code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/json_util.h"
#include "messages_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

class MessageHistory : public MessagesFixture {};

// Of 120 messages, 117 stay visible. Limit 1 therefore takes 117 requests, limit 7 takes 17 (16
// full pages and one of 5), and limit 50 takes 3 (50, 50 and 17).
TEST_F(MessageHistory, PagingWalksTheWholeHistoryWithoutGapsOrRepeats) {
    const auto written = writeHistory(general_, owner_, 120);
    // Deleted messages leave no trace in any page.
    std::vector<std::string> all;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The oldest, one in the middle and the newest are removed, so a deleted row is met at
        // both ends of the walk as well as inside it.
        if (i == 0 || i == 57 || i == 119)
            sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(written[i]));
        else
            all.push_back(written[i]);
    }
    // Another channel's newer messages never show up here.
    const auto other =
        sql("INSERT INTO channels (server_id, name, type, position, created_at)"
            " VALUES (?1, 'other', 'text', 5, '2026-01-01T00:00:00.000Z')",
            toRowId(serverId_));
    writeHistory(http::idToString(other), owner_, 5);

    for (const int limit : {1, 7, 50}) {
        SCOPED_TRACE(limit);
        std::vector<std::string> walked;
        std::string before;
        // The bound stops the loop if hasMore never turns false. 200 leaves room for the 117
        // requests of limit 1.
        for (int guard = 0; guard < 200; ++guard) {
            auto path = "/api/channels/" + general_ + "/messages?limit=" + std::to_string(limit);
            if (!before.empty()) path += "&before=" + before;
            const auto page = get(member_, path);
            ASSERT_TRUE(page.is_object());
            const auto ids = idsOf(page.at("messages"));
            // Pages arrive newest first, but the ids inside a page run oldest first, so each older
            // page goes in front of what was collected.
            walked.insert(walked.begin(), ids.begin(), ids.end());
            // Leaving here comes before the size check because the last page may be short, such as
            // the 5 ids left over at limit 7.
            if (!page.at("hasMore").as_bool()) break;
            ASSERT_EQ(ids.size(), static_cast<std::size_t>(limit)) << "only the oldest page may be short";
            EXPECT_EQ(page.at("oldestId"), json::value(ids.front()));
            // The cursor is exclusive: the next page ends just before this id. If it were
            // included, walked would hold it twice and differ from all.
            before = ids.front();
        }
        EXPECT_EQ(walked, all);
    }
}

TEST_F(MessageHistory, TheNewestPageAndItsLimits) {
    const auto base = "/api/channels/" + general_ + "/messages";
    // An empty channel is a normal answer with a null oldestId, not an error.
    EXPECT_EQ(get(member_, base), json::parse(R"({"messages":[],"hasMore":false,"oldestId":null})"));

    // 130 is more than the largest page of 100, so every case below must leave older messages
    // behind and report hasMore.
    const auto all = writeHistory(general_, owner_, 130);
    struct Case {
        std::string query;
        std::size_t size;
    };
    // Whole numbers out of range are clamped to 1 through 100, even one too large for 64 bits. No
    // limit means 50, and an empty before counts as no cursor.
    for (const auto& [query, size] : std::vector<Case>{{"", 50},
                                                       {"?limit=500", 100},
                                                       {"?limit=99999999999999999999", 100},
                                                       {"?limit=0", 1},
                                                       {"?limit=-3", 1},
                                                       {"?before=", 50}}) {
        SCOPED_TRACE(query);
        const auto page = get(member_, base + query);
        const auto ids = idsOf(page.at("messages"));
        ASSERT_EQ(ids.size(), size);
        EXPECT_EQ(ids.back(), all.back()) << "the newest message comes last";
        EXPECT_TRUE(page.at("hasMore").as_bool());
    }
    // Text that is not a whole number is refused instead of clamped. An empty limit is refused
    // too, unlike the empty before above.
    for (const auto* query : {"?limit=ten", "?limit=5.5", "?limit=", "?before=abc"}) {
        SCOPED_TRACE(query);
        expectError(call(verb::get, member_, base + query), 400, "common.validation_failed");
    }
}

TEST_F(MessageHistory, ContextPutsTheTargetBetweenItsNeighbours) {
    const auto all = writeHistory(general_, owner_, 60);
    // first and last are inclusive indexes into all, and query overrides how many neighbours are
    // asked for on each side.
    struct Case {
        std::size_t target;
        std::string query;
        std::size_t first;
        std::size_t last;
        bool hasOlder;
    };
    // Without a query the window reaches 25 messages each way and is cut at the ends of the
    // history. Targets 25 and 26 sit on the edge: 25 starts at index 0 with nothing older, while
    // 26 starts at 1 and leaves one message out.
    for (const auto& c : std::vector<Case>{{0, "", 0, 25, false},
                                           {30, "", 5, 55, true},
                                           {59, "", 34, 59, true},
                                           {25, "", 0, 50, false},
                                           {26, "", 1, 51, true},
                                           {30, "?before=2&after=0", 28, 30, true},
                                           {30, "?before=0&after=3", 30, 33, true}}) {
        SCOPED_TRACE(std::to_string(c.target) + c.query);
        const auto page =
            get(member_, "/api/channels/" + general_ + "/messages/" + all[c.target] + "/context" + c.query);
        ASSERT_TRUE(page.is_object());
        // The end iterator is exclusive, hence the 1 added to last: target 30 with before=2 and
        // after=0 gives indexes 28 to 30, three ids.
        const std::vector<std::string> expected(all.begin() + static_cast<long>(c.first),
                                                all.begin() + static_cast<long>(c.last) + 1);
        EXPECT_EQ(idsOf(page.at("messages")), expected);
        EXPECT_EQ(page.at("hasOlder").as_bool(), c.hasOlder);
        EXPECT_EQ(page.at("messageId"), json::value(all[c.target]));
    }

    // This message exists but in another channel, so asking for it through general_ must look the
    // same as an unknown id.
    const auto other = writeHistory(voice_, owner_, 1).front();
    sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(all[3]));
    for (const auto& missing : {std::string("999999"), std::string("abc"), other, all[3]}) {
        SCOPED_TRACE(missing);
        expectError(
            call(verb::get, member_, "/api/channels/" + general_ + "/messages/" + missing + "/context"), 404,
            "messages.message_not_found");
    }
    // The target is valid here, so only the malformed after can cause the refusal.
    expectError(
        call(verb::get, member_, "/api/channels/" + general_ + "/messages/" + all[1] + "/context?after=many"),
        400, "common.validation_failed");
}

// The stranger has an account but never joins the server, and gets the same 404 as for a channel
// that does not exist. A request without a token is stopped earlier with 401.
TEST_F(MessageHistory, OnlyThoseWhoMayReadTheChannelGetAnything) {
    const auto stranger = signUp("stranger");
    const auto message = writeHistory(general_, owner_, 1).front();
    const std::vector<std::string> paths = {
        "/api/channels/" + general_ + "/messages",
        "/api/channels/" + general_ + "/messages/" + message + "/context",
        "/api/channels/" + general_ + "/read-state",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        expectError(call(verb::get, stranger, path), 404, "voice.channel_not_found");
        expectError(service_.call(verb::get, path), 401, "auth.authentication_required");
    }
    expectError(send(stranger, general_, json::object{{"content", "hi"}}), 404, "voice.channel_not_found");
    // Even the owner gets not found for voice_, just as for ids that match no channel, both when
    // reading and when sending.
    for (const auto& channel : {std::string("999999"), std::string("abc"), voice_}) {
        SCOPED_TRACE(channel);
        expectError(call(verb::get, owner_, "/api/channels/" + channel + "/messages"), 404,
                    "voice.channel_not_found");
        expectError(send(owner_, channel, json::object{{"content", "hi"}}), 404, "voice.channel_not_found");
    }
}

// The revocations add up, so their order matters: each step relies on the permissions that are
// still left from the one before.
TEST_F(MessageHistory, EachPermissionGuardsItsOwnRoutes) {
    const auto message = writeHistory(general_, owner_, 1).front();
    const auto history = "/api/channels/" + general_ + "/messages";
    const auto context = history + "/" + message + "/context";
    const auto hello = json::object{{"content", "hello"}};

    // Without the history a member still writes; without sending they still read.
    revokeFromEveryone("ReadMessageHistory");
    expectError(call(verb::get, member_, history), 403, "messages.operation_forbidden");
    expectError(call(verb::get, member_, context), 403, "messages.operation_forbidden");
    EXPECT_EQ(send(member_, general_, hello).status, 201U);
    get(owner_, history);

    revokeFromEveryone("SendMessages");
    expectError(send(member_, general_, hello), 403, "messages.operation_forbidden");
    EXPECT_EQ(send(owner_, general_, hello).status, 201U) << "the owner holds every permission";

    revokeFromEveryone("ViewChannel");
    // SendMessages is already gone at this point, yet the answer is 404 and no longer 403: a
    // channel that cannot be seen is reported as missing before other permissions count.
    expectError(send(member_, general_, hello), 404, "voice.channel_not_found");
    expectError(call(verb::get, member_, "/api/channels/" + general_ + "/read-state"), 404,
                "voice.channel_not_found");
}

}  // namespace
}  // namespace parlune::service::testkit
