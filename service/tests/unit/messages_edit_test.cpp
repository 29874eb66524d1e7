/*
 * Tests changing and removing messages that were already sent, plus the slow mode wait between
 * posts. The fixture adds a moderator and an uninvolved member to the shared server, so each right
 * can be tried by someone who has it and someone who lacks it. Requests go through the HTTP
 * routes, and their effect is read from the hub events, the listing and the database. Reading the
 * hub empties it, so a test clears it after sending and before the step it wants to observe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "messages_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

class EditAndDelete : public MessagesFixture {
  protected:
    // The role is inserted first because the result of that statement is its id, which the next
    // two rows refer to. It carries just the ManageMessages permission and is given to the
    // moderator alone, so any difference between the moderator and the plain member comes from
    // that permission.
    EditAndDelete() {
        moderator_ = signUp("moderator");
        join(moderator_);
        plain_ = signUp("plain");
        join(plain_);
        const auto role =
            sql("INSERT INTO roles (server_id, name, position) VALUES (?1, 'Mods', 1)", toRowId(serverId_));
        sql("INSERT INTO role_permissions (role_id, permission) VALUES (?1, 'ManageMessages')", role);
        sql("INSERT INTO member_roles (server_id, user_id, role_id) VALUES (?1, ?2, ?3)", toRowId(serverId_),
            moderator_.rowId(), role);
    }

    // Puts the id in unchecked, so that a malformed one can be tried too.
    std::string path(const std::string& messageId) const {
        return "/api/channels/" + general_ + "/messages/" + messageId;
    }

    // The events published, each target once per event: every viewer's user group.
    std::vector<std::string> targetsOf(const std::string& eventName) {
        // Keeps duplicates, so a viewer who is told twice makes the comparison with everyone()
        // fail. Taking the events also removes them, and a second call would see only newer ones.
        std::vector<std::string> targets;
        for (const auto& event : service_.hub().takeEvents()) {
            EXPECT_EQ(event.name, eventName);
            targets.push_back(event.target);
        }
        // Both lists are sorted because the order in which viewers are told does not matter.
        std::ranges::sort(targets);
        return targets;
    }
    std::vector<std::string> everyone() const {
        std::vector<std::string> all{"user:" + owner_.id, "user:" + member_.id, "user:" + moderator_.id,
                                     "user:" + plain_.id};
        std::ranges::sort(all);
        return all;
    }

    Person moderator_;
    Person plain_;  // neither the author, a moderator nor the owner (who holds every permission)
};

TEST_F(EditAndDelete, OnlyTheAuthorEditsAndTheAuthorOrAModeratorDeletes) {
    struct Case {
        const char* name;
        const Person& who;
        bool mayEdit;
        bool mayDelete;
    };
    const std::vector<Case> cases = {
        {"author", member_, true, true},
        {"moderator", moderator_, false, true},
        {"other member", plain_, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& who = c.who;
        // Every round gets a new message by the member, so one round's deletion cannot affect the
        // next and only the person acting changes.
        const auto id = sendText(member_, general_, "original");
        service_.hub().takeEvents();

        const auto edited =
            call(verb::patch, who, path(id), json::object{{"content", "changed <@" + owner_.id + ">"}});
        if (c.mayEdit) {
            ASSERT_EQ(edited.status, 200U) << edited.body;
            EXPECT_EQ(edited.json().at("content"), json::value("changed <@" + owner_.id + ">"))
                << "tokens kept as sent";
            EXPECT_FALSE(edited.json().at("editedAt").is_null());
            EXPECT_EQ(targetsOf("MessageUpdated"), everyone()) << "each viewer once";
        } else {
            // This branch covers the moderator too, who may remove another's message but not put
            // words in the author's mouth.
            expectError(edited, 403, "messages.operation_forbidden");
            EXPECT_TRUE(service_.hub().takeEvents().empty());
        }

        const auto deleted = call(verb::delete_, who, path(id));
        if (c.mayDelete) {
            EXPECT_EQ(deleted.status, 204U) << deleted.body;
            // Reads the hub directly because the arguments are needed as well as the targets, and
            // the events can be taken just once.
            const auto events = service_.hub().takeEvents();
            ASSERT_FALSE(events.empty());
            // The event carries the two ids and not the removed text.
            EXPECT_EQ(events[0].arguments,
                      (json::array{json::object{{"channelId", general_}, {"messageId", id}}}));
            std::vector<std::string> targets;
            for (const auto& event : events) {
                EXPECT_EQ(event.name, "MessageDeleted");
                targets.push_back(event.target);
            }
            std::ranges::sort(targets);
            EXPECT_EQ(targets, everyone()) << "each viewer once";
            // The query returns the flag itself, so 1 means that the row still exists and is
            // marked deleted.
            EXPECT_EQ(
                count(("SELECT deleted FROM messages WHERE id = " + std::to_string(toRowId(id))).c_str()), 1)
                << "the row stays, marked";
            // Once deleted, the message is treated as missing even for those who had the right to
            // act on it: a second deletion and an edit by the author both get 404, not 403.
            expectError(call(verb::delete_, who, path(id)), 404, "messages.message_not_found");
            expectError(call(verb::patch, member_, path(id), json::object{{"content", "again"}}), 404,
                        "messages.message_not_found");
        } else {
            expectError(deleted, 403, "messages.operation_forbidden");
            EXPECT_TRUE(service_.hub().takeEvents().empty());
        }
    }
}

TEST_F(EditAndDelete, AnAuthorWhoMayNoLongerSendCannotRewriteOldMessages) {
    const auto id = sendText(member_, general_, "original");
    // Withdrawn after the message was sent, so being the author is all the member has left.
    revokeFromEveryone("SendMessages");
    service_.hub().takeEvents();

    expectError(call(verb::patch, member_, path(id), json::object{{"content", "rewritten"}}), 403,
                "messages.operation_forbidden");
    EXPECT_TRUE(service_.hub().takeEvents().empty());
    // Reads the text back, so a refusal that had still saved the change would be noticed.
    EXPECT_EQ(get(member_, "/api/channels/" + general_ + "/messages").at("messages").at(0).at("content"),
              "original");
    EXPECT_EQ(call(verb::delete_, member_, path(id)).status, 204U) << "taking it back is still allowed";
}

TEST_F(EditAndDelete, EditsFollowTheContentRules) {
    const auto id = sendText(member_, general_, "same");
    service_.hub().takeEvents();

    // "  same " is trimmed to "same" before it is compared with the stored text, so it counts as
    // no change: the answer is 200, without an edit time or an event.
    const auto unchanged = call(verb::patch, member_, path(id), json::object{{"content", "  same "}});
    ASSERT_EQ(unchanged.status, 200U) << unchanged.body;
    EXPECT_TRUE(unchanged.json().at("editedAt").is_null());
    EXPECT_TRUE(service_.hub().takeEvents().empty()) << "nothing changed, nothing announced";

    // Three blanks trim down to nothing, and this message has no file to stand in for text.
    expectError(call(verb::patch, member_, path(id), json::object{{"content", "   "}}), 400,
                "messages.content_required");
    expectError(call(verb::patch, member_, path(id), json::object{{"content", std::string(4001, 'x')}}), 400,
                "messages.content_invalid");
    // An id that cannot be read gets the same 404 as a message that does not exist.
    expectError(call(verb::patch, member_, path("not-an-id"), json::object{{"content", "x"}}), 404,
                "messages.message_not_found");

    // A message with a file may lose its text.
    const auto key = "attachments/" + general_ + "/" + member_.id + "/r1/a.pdf";
    // The key names this channel and this member, and is registered before the send; otherwise the
    // attachment would be refused.
    service_.uploads().markUploaded(key, "application/pdf");
    const auto withFile = send(
        member_, general_,
        json::object{{"content", "caption"},
                     {"attachments", json::array{json::object{{"objectKey", key}, {"fileName", "a.pdf"}}}}});
    ASSERT_EQ(withFile.status, 201U) << withFile.body;
    // The same empty content is refused for a text-only message; here the remaining file is
    // enough.
    const auto cleared = call(verb::patch, member_, path(std::string(withFile.json().at("id").as_string())),
                              json::object{{"content", ""}});
    ASSERT_EQ(cleared.status, 200U) << cleared.body;
    EXPECT_EQ(cleared.json().at("attachments").as_array().size(), 1U);
}

TEST_F(EditAndDelete, SlowModeMakesMembersWaitButNotModerators) {
    sql("UPDATE channels SET slowmode_seconds = 30 WHERE id = ?1", toRowId(general_));
    sendText(member_, general_, "first");
    const auto second = send(member_, general_, json::object{{"content", "second"}});
    expectError(second, 429, "messages.slowmode_rate_limited");
    const auto wait = second.json().at("metadata").at("retryAfterSeconds").as_int64();
    // Up to a second or so may pass between the two requests. After 0.2 seconds 29.8 remain and
    // are reported as 30; after 1.5 seconds 28.5 remain and are reported as 29.
    EXPECT_GE(wait, 29);
    EXPECT_LE(wait, 30);

    // The wait counts from the member's own last message, deleted or not.
    sql("UPDATE messages SET created_at = '2000-01-01T00:00:00.000Z' WHERE author_id = ?1", member_.rowId());
    // Goes through because the previous message now lies far in the past, and starts a new wait.
    sendText(member_, general_, "later");
    // Writes the time in the same text form as the date above, 20.2 seconds back. Of the 30
    // seconds 9.8 then remain, which round up to 10. The next request has about 0.8 seconds to
    // arrive before the answer would drop to 9.
    sql("UPDATE messages SET created_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-20.2 seconds')"
        " WHERE author_id = ?1",
        member_.rowId());
    const auto soon = send(member_, general_, json::object{{"content", "soon"}});
    expectError(soon, 429, "messages.slowmode_rate_limited");
    EXPECT_EQ(soon.json().at("metadata").at("retryAfterSeconds"), 10)
        << "a part of a second counts as a whole one";

    // Two posts in a row while the channel's wait of 30 seconds is still set, which the
    // ManageMessages role allows.
    sendText(moderator_, general_, "one");
    sendText(moderator_, general_, "two");
}

}  // namespace
}  // namespace parlune::service::testkit
