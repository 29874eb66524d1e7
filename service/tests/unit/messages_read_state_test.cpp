/*
 * Checks the marker that remembers how far each person has read a channel, and the unread counts
 * that follow from it. Messages are sent or written as rows, the marker is moved with PUT, and the
 * state is read back with GET for one channel or for a whole server. The answers of these routes
 * have the same shape, so the tests compare them with each other as whole values.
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

class ReadState : public MessagesFixture {
  protected:
    json::value state(const Person& who) { return get(who, "/api/channels/" + general_ + "/read-state"); }
    // Returns the raw answer so that refusals can be checked too. markAt is the variant for marks
    // that must succeed.
    HttpResult mark(const Person& who, const json::value& body) {
        return call(verb::put, who, "/api/channels/" + general_ + "/read-state", body);
    }
    // The PUT answers with the state after the mark, which is returned for comparison with
    // state(). On failure the result is a JSON null.
    json::value markAt(const Person& who, const std::string& messageId) {
        const auto answer = mark(who, json::object{{"lastReadMessageId", messageId}});
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.status == 200U ? answer.json() : json::value();
    }
    // A context window with no neighbours holds just the requested message, so index 0 is that
    // message.
    std::string createdAt(const std::string& messageId) {
        const auto page =
            get(owner_, "/api/channels/" + general_ + "/messages/" + messageId + "/context?before=0&after=0");
        return std::string(page.at("messages").as_array().at(0).at("createdAt").as_string());
    }
};

TEST_F(ReadState, CountsOthersMessagesAfterTheMarkerThatOnlyMovesForward) {
    // What was written before the member joined is never unread.
    writeHistory(general_, owner_, 3);
    EXPECT_EQ(state(member_),
              json::parse(R"({"channelId":")" + general_ +
                          R"(","unreadCount":0,"firstUnreadAt":null,)"
                          R"("firstUnreadMessageId":null,"lastReadAt":null,"lastReadMessageId":null})"));

    // The order is a, own, b, c, with only own written by the member. The member therefore has
    // three unread messages and the owner one.
    const auto a = sendText(owner_, general_, "a");
    const auto own = sendText(member_, general_, "mine");
    const auto b = sendText(owner_, general_, "b");
    const auto c = sendText(owner_, general_, "c");

    auto now = state(member_);
    EXPECT_EQ(now.at("unreadCount"), 3) << "the member's own message is never unread";
    EXPECT_EQ(now.at("firstUnreadMessageId"), json::value(a));
    EXPECT_EQ(now.at("firstUnreadAt"), json::value(createdAt(a)));
    EXPECT_EQ(state(owner_).at("unreadCount"), 1);
    EXPECT_EQ(state(owner_).at("firstUnreadMessageId"), json::value(own));

    // Marking b also covers a and own, which came before it, and leaves only c unread.
    auto marked = markAt(member_, b);
    EXPECT_EQ(marked.at("unreadCount"), 1);
    EXPECT_EQ(marked.at("firstUnreadMessageId"), json::value(c));
    EXPECT_EQ(marked.at("lastReadMessageId"), json::value(b));
    EXPECT_TRUE(marked.at("lastReadAt").is_string());
    EXPECT_EQ(state(member_), marked);

    // A late report of an older message leaves the marker where it is.
    EXPECT_EQ(markAt(member_, a), marked);
    // Comparing the whole state shows that lastReadAt keeps its value too, not just the message
    // id.
    EXPECT_EQ(markAt(member_, own), marked);

    const auto read = markAt(member_, c);
    EXPECT_EQ(read.at("unreadCount"), 0);
    EXPECT_TRUE(read.at("firstUnreadMessageId").is_null());
    EXPECT_TRUE(read.at("firstUnreadAt").is_null());
    EXPECT_EQ(read.at("lastReadMessageId"), json::value(c));
    EXPECT_EQ(state(owner_).at("unreadCount"), 1) << "one member's marker is theirs alone";

    // Deleted messages are not waiting to be read.
    const auto gone = sendText(owner_, general_, "gone");
    // The new message lies behind the marker at c, so it counts as one. Setting its deleted flag
    // alone brings the count back to 0, with no new mark.
    EXPECT_EQ(state(member_).at("unreadCount"), 1);
    sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(gone));
    EXPECT_EQ(state(member_).at("unreadCount"), 0);
}

// The ids cover another channel's message, a deleted one, an unknown one and one that is no id.
// All get 400 rather than 404, since the wrong id is in the body and not in the path.
TEST_F(ReadState, AMarkerMustBeAMessageOfTheChannel) {
    const auto elsewhere = writeHistory(voice_, owner_, 1).front();
    const auto deleted = writeHistory(general_, owner_, 1).front();
    sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(deleted));
    for (const auto& id : {elsewhere, deleted, std::string("999999"), std::string("abc")}) {
        SCOPED_TRACE(id);
        expectError(mark(member_, json::object{{"lastReadMessageId", id}}), 400,
                    "messages.message_not_found");
    }
    // A missing or non-text id is a malformed request and gets a different code from an id that
    // finds no message.
    expectError(mark(member_, json::object{}), 400, "common.validation_failed");
    expectError(mark(member_, json::object{{"lastReadMessageId", 5}}), 400, "common.validation_failed");
    // None of the refused marks may leave a row behind.
    EXPECT_EQ(count("SELECT count(*) FROM channel_read_states"), 0);
}

// With the marker at a, general_ has one unread message, b. The second channel was never marked,
// so news is unread there and its marker stays null.
TEST_F(ReadState, TheServerListsEveryTextChannelWithItsRealCounts) {
    const auto announcements =
        http::idToString(sql("INSERT INTO channels (server_id, name, type, position, created_at)"
                             " VALUES (?1, 'announcements', 'text', 1, '2026-01-01T00:00:00.000Z')",
                             toRowId(serverId_)));
    const auto a = sendText(owner_, general_, "a");
    sendText(owner_, general_, "b");
    const auto news = sendText(owner_, announcements, "news");
    markAt(member_, a);

    const auto states = get(member_, "/api/servers/" + serverId_ + "/read-states").as_array();
    ASSERT_EQ(states.size(), 2U) << "text channels only";
    // Each entry must equal the answer of the channel's own route, so the two ways of counting
    // cannot drift apart.
    EXPECT_EQ(states[0], state(member_));
    EXPECT_EQ(states[0].at("unreadCount"), 1);
    EXPECT_EQ(states[1], get(member_, "/api/channels/" + announcements + "/read-state"));
    EXPECT_EQ(states[1].at("unreadCount"), 1);
    EXPECT_EQ(states[1].at("firstUnreadMessageId"), json::value(news));
    EXPECT_TRUE(states[1].at("lastReadMessageId").is_null());

    const auto stranger = signUp("stranger");
    for (const auto& server : {serverId_, std::string("999999"), std::string("abc")}) {
        // A server the stranger does not belong to is answered like one that does not exist.
        expectError(call(verb::get, stranger, "/api/servers/" + server + "/read-states"), 404,
                    "moderation.server_not_found");
    }
    revokeFromEveryone("ViewChannel");
    // A member who can see no channel gets an empty list, not an error.
    EXPECT_TRUE(get(member_, "/api/servers/" + serverId_ + "/read-states").as_array().empty());
}

}  // namespace
}  // namespace parlune::service::testkit
