// Conversation messages: sending, pages, editing and deleting, the summary's last message, and what the
// members hear of each.

#include <gtest/gtest.h>

#include "conversations_test_support.h"

namespace parlune::service::testkit {
namespace {

namespace json = boost::json;

// Tests that need a long history write it straight to the table; those about what sending does go
// through the routes, because only a sent message runs the trimming, the reply lookup and the hub
// events being checked.
class ConversationMessages : public ConversationsFixture {
  protected:
    // Writes `n` messages by `author` straight to storage; answers their ids, oldest first.
    std::vector<std::string> writeHistory(std::int64_t conversationId, const Account& author, int n) {
        // Each row gets the same created_at, so the timestamp cannot tell the messages apart. A
        // test that expects them in insertion order therefore also checks that equal times fall
        // back on an order that follows the ids. The value runSql gives back is taken as the new
        // row's id.
        std::vector<std::string> ids;
        ids.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ids.push_back(
                idText(runSql(service.server(),
                              "INSERT INTO conversation_messages"
                              " (conversation_id, author_id, content, created_at) VALUES (?1, ?2, ?3, ?4)",
                              conversationId, id(author), "message " + std::to_string(i),
                              std::string("2026-02-01T10:00:00.000Z"))));
        }
        return ids;
    }
    // Answers the conversation ids just as the list route returns them, without sorting, so that a
    // comparison with the result tests the order itself.
    std::vector<std::string> conversationOrder(const Account& as) {
        const auto answer = call(verb::get, "/api/conversations", as);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        std::vector<std::string> ids;
        const auto list = answer.json();
        for (const auto& listed : list.as_array()) ids.emplace_back(listed.at("id").as_string());
        return ids;
    }
    // Keeps the order of the array, so comparing the result checks both which messages came back
    // and how they were sorted.
    static std::vector<std::string> idsOf(const json::value& messages) {
        std::vector<std::string> ids;
        for (const auto& message : messages.as_array()) ids.emplace_back(message.at("id").as_string());
        return ids;
    }
};

// Follows one list through sends and deletions as deniz sees it. The steps build on each other:
// each expected order depends on which conversation was written to last, so moving a send changes
// the checks after it.
TEST_F(ConversationMessages, TheLastMessageLeadsTheSummaryAndTheOrder) {
    const auto direct = idText(social.directId);
    const auto group = idText(social.groupId);
    // The starting point, before either conversation has a message: the group is listed first.
    // Without this check the swap after ada's message would prove nothing.
    EXPECT_EQ(conversationOrder(deniz), (std::vector<std::string>{group, direct}));

    // Three things are tried at once: the spaces around the content must go, the preview supplied
    // by the client must not come back, and suppressLinkPreview must leave linkPreview null.
    const auto sent = call(verb::post, path(social.directId, "/messages"), ada,
                           json::object{{"content", "  first  "},
                                        {"suppressLinkPreview", true},
                                        {"linkPreview", json::object{{"url", "https://example.com"}}}});
    ASSERT_EQ(sent.status, 201U) << sent.body;
    const auto message = sent.json();
    EXPECT_EQ(message.at("content"), json::value("first"));
    EXPECT_EQ(message.at("conversationId"), json::value(direct));
    EXPECT_EQ(message.at("authorId"), json::value(ada.id));
    EXPECT_EQ(message.at("authorDisplayName"), json::value("ada"));
    EXPECT_EQ(message.at("linkPreview"), json::value(nullptr));
    // Conversation messages carry conversationId instead; the channel field must be absent
    // altogether, not merely null.
    EXPECT_FALSE(message.as_object().contains("channelId"));
    EXPECT_EQ(conversationOrder(deniz), (std::vector<std::string>{direct, group}));
    const auto withMessage = summary(deniz, social.directId);
    // Compares the whole object, so the summary must show the message exactly as the POST answered
    // it, down to each field. A field added to one of the two and not the other fails here.
    EXPECT_EQ(withMessage.at("lastMessage"), message);
    EXPECT_EQ(withMessage.at("lastMessageAt"), message.at("createdAt"));
    // Sending also moves updatedAt, to the very same instant as the message's createdAt.
    EXPECT_EQ(withMessage.at("updatedAt"), message.at("createdAt"));

    // The group moves up with its first message; when that is deleted there is no last message to
    // show, but the group keeps its place.
    const auto said = send(deniz, social.groupId, "second");
    EXPECT_EQ(conversationOrder(deniz), (std::vector<std::string>{group, direct}));
    ASSERT_EQ(call(verb::delete_, path(social.groupId, "/messages/" + said), deniz).status, 204U);
    // Read as mert, who neither wrote nor deleted the message, so the emptied summary is what the
    // other members see too.
    const auto emptied = summary(mert, social.groupId);
    EXPECT_EQ(emptied.at("lastMessage"), json::value(nullptr));
    // lastMessageAt outlives the message it came from. That is what lets the group stay above the
    // direct conversation in the next check, although it has nothing left to show.
    EXPECT_NE(emptied.at("lastMessageAt"), json::value(nullptr));
    EXPECT_EQ(conversationOrder(deniz), (std::vector<std::string>{group, direct}));

    // An earlier message takes the place of a deleted last one.
    const auto older = send(ada, social.directId, "third");
    const auto newest = send(ada, social.directId, "fourth");
    ASSERT_EQ(call(verb::delete_, path(social.directId, "/messages/" + newest), ada).status, 204U);
    // With "fourth" deleted, the summary must fall back to "third" and not to null as in the
    // group, where no other message was left.
    EXPECT_EQ(summary(deniz, social.directId).at("lastMessage").at("id"), json::value(older));
}

// Works on 60 messages with ids[5] deleted, so 59 can be listed. The default page holds the newest
// 50, ids[10] to ids[59]; the page before ids[10] holds the nine that remain, ids[0] to ids[9]
// without ids[5].
TEST_F(ConversationMessages, PagesWalkBackwardsAndContextSurroundsItsMessage) {
    const auto ids = writeHistory(social.directId, ada, 60);
    // A deleted message is in no list.
    runSql(service.server(), "UPDATE conversation_messages SET deleted = 1 WHERE id = ?1",
           *http::idFromString(ids[5]));
    // Takes whatever follows "/messages", be it a query or a longer path, which is why the context
    // requests below can use it as well.
    const auto page = [&](const std::string& query) {
        const auto answer = call(verb::get, path(social.directId, "/messages" + query), deniz);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.json();
    };

    const auto newest = page("");
    // Pages pick the newest messages but list them oldest first.
    EXPECT_EQ(idsOf(newest.at("messages")), std::vector<std::string>(ids.begin() + 10, ids.end()));
    EXPECT_EQ(newest.at("hasMore"), json::value(true));
    // oldestId is the cursor for the next request: passed as before, it continues with the
    // messages older than it and does not repeat it.
    EXPECT_EQ(newest.at("oldestId"), json::value(ids[10]));
    const auto rest = page("?before=" + ids[10]);
    std::vector<std::string> older(ids.begin(), ids.begin() + 10);
    // Index 5 is the same here as in ids, because this copy starts at ids[0].
    older.erase(older.begin() + 5);
    EXPECT_EQ(idsOf(rest.at("messages")), older);
    // Nine messages do not fill a page, and nothing older exists, so the walk ends here.
    EXPECT_EQ(rest.at("hasMore"), json::value(false));
    // A limit cuts from the old end: the two newest remain, still oldest first.
    EXPECT_EQ(idsOf(page("?limit=2").at("messages")), (std::vector<std::string>{ids[58], ids[59]}));

    const auto context = page("/" + ids[30] + "/context?before=2&after=1");
    // Two before, the message itself and one after: before and after do not count the message in
    // the middle, so 2 and 1 give four entries.
    EXPECT_EQ(idsOf(context.at("messages")), (std::vector<std::string>{ids[28], ids[29], ids[30], ids[31]}));
    EXPECT_EQ(context.at("hasOlder"), json::value(true));
    EXPECT_EQ(context.at("messageId"), json::value(ids[30]));
    // Five older messages are asked for, but only ids[0] precedes ids[1]; it is already in the
    // answer, so there is nothing older left to fetch.
    EXPECT_EQ(page("/" + ids[1] + "/context?before=5&after=0").at("hasOlder"), json::value(false));
}

TEST_F(ConversationMessages, TheAuthorEditsAndDeletesAndRepliesFollow) {
    const auto original = send(deniz, social.directId, "original");
    const auto reply = call(verb::post, path(social.directId, "/messages"), ada,
                            json::object{{"content", "answer"}, {"replyToMessageId", original}});
    ASSERT_EQ(reply.status, 201U) << reply.body;
    // Boost.JSON compares objects by their keys and values whatever their order, so this pins the
    // exact set of fields in a quote: one more or one fewer fails.
    EXPECT_EQ(reply.json().at("replyTo"), (json::object{{"authorId", deniz.id},
                                                        {"authorDisplayName", "deniz"},
                                                        {"authorAvatarUrl", nullptr},
                                                        {"content", "original"},
                                                        {"isDeleted", false}}));

    const auto messagePath = path(social.directId, "/messages/" + original);
    // Trimmed, " original " equals the stored text. The request still succeeds, but it does not
    // count as an edit, so editedAt stays null.
    const auto unchanged = call(verb::patch, messagePath, deniz, json::object{{"content", " original "}});
    ASSERT_EQ(unchanged.status, 200U) << unchanged.body;
    EXPECT_EQ(unchanged.json().at("editedAt"), json::value(nullptr));
    const auto edited = call(verb::patch, messagePath, deniz, json::object{{"content", "revised"}});
    ASSERT_EQ(edited.status, 200U) << edited.body;
    EXPECT_EQ(edited.json().at("content"), json::value("revised"));
    EXPECT_TRUE(edited.json().at("editedAt").is_string());

    ASSERT_EQ(call(verb::delete_, messagePath, deniz).status, 204U);
    // Kept in a named value because quote below is a reference into it.
    const auto page = call(verb::get, path(social.directId, "/messages"), ada).json();
    // Only the reply is left: the deleted original drops out of the page but lives on as a marker
    // in the reply's quote.
    ASSERT_EQ(page.at("messages").as_array().size(), 1U);
    const auto& quote = page.at("messages").at(0).at("replyTo");
    EXPECT_EQ(quote.at("isDeleted"), json::value(true));
    // The quote loses its text along with the original. By then the original read "revised", and
    // neither wording may still show through the reply.
    EXPECT_EQ(quote.at("content"), json::value(""));
    // Deleting is not repeatable: for its own author a deleted message is as good as unknown, so a
    // second deletion and a late edit both answer 404.
    expectError(call(verb::delete_, messagePath, deniz), 404, "messages.message_not_found");
    expectError(call(verb::patch, messagePath, deniz, json::object{{"content", "again"}}), 404,
                "messages.message_not_found");
}

TEST_F(ConversationMessages, ABlockStopsWritingButKeepsHistoryReadable) {
    // Sent before the block exists, as the same request is refused afterwards. It also belongs to
    // deniz, the one who gets blocked, so the edit and the deletion at the end are tried by the
    // blocked side.
    const auto before = send(deniz, social.directId, "before the block");
    ASSERT_TRUE(service.repository<friends::FriendRepository>()->addBlock(id(ada), id(deniz),
                                                                          "2026-03-01T10:00:00.000Z"));
    // ada set the block and deniz is its target; reading works and sending fails for both alike.
    for (const auto* member : {&deniz, &ada}) {
        SCOPED_TRACE(member->id);
        const auto page = call(verb::get, path(social.directId, "/messages"), *member);
        ASSERT_EQ(page.status, 200U) << page.body;
        EXPECT_EQ(idsOf(page.json().at("messages")), std::vector<std::string>{before});
        expectError(
            call(verb::post, path(social.directId, "/messages"), *member, json::object{{"content", "hi"}}),
            403, "messages.direct_message_blocked");
    }
    // An edit puts new words before the other member, so it is refused like a new message even
    // though deniz wrote the original.
    expectError(call(verb::patch, path(social.directId, "/messages/" + before), deniz,
                     json::object{{"content", "x"}}),
                403, "messages.direct_message_blocked");
    // Taking one's own words back is not writing.
    EXPECT_EQ(call(verb::delete_, path(social.directId, "/messages/" + before), deniz).status, 204U);
}

TEST_F(ConversationMessages, MembersHearOfEachMessageAndOthersAreNotified) {
    // mert has blocked deniz: he still sees the group's messages but is not notified of deniz's.
    ASSERT_TRUE(service.repository<friends::FriendRepository>()->addBlock(id(mert), id(deniz),
                                                                          "2026-03-01T10:00:00.000Z"));
    // The hubs are opened before anything is sent, so each client is already listening when the
    // events go out. zoe is in no way part of the group and serves as the control.
    auto denizHub = hubOf(deniz);
    auto adaHub = hubOf(ada);
    auto mertHub = hubOf(mert);
    auto zoeHub = hubOf(zoe);
    ASSERT_TRUE(denizHub && adaHub && mertHub && zoeHub);

    // 200 two-byte letters: the preview keeps 140 of them whole.
    std::string text;
    // In UTF-8 the text takes 400 bytes. A preview cut at 140 bytes would keep only 70 letters, so
    // the expected value below tells counting characters from counting bytes.
    for (int i = 0; i < 200; ++i) text += "ğ";
    const auto sent =
        call(verb::post, path(social.groupId, "/messages"), deniz, json::object{{"content", text}});
    ASSERT_EQ(sent.status, 201U) << sent.body;
    const auto message = sent.json();
    const auto messageId = std::string(message.at("id").as_string());
    // ConversationUpdated carries nothing but the id, not the new summary.
    const json::value updated = json::object{{"conversationId", idText(social.groupId)}};
    std::string preview;
    for (int i = 0; i < 140; ++i) preview += "ğ";
    // The ellipsis comes on top of the 140 letters and does not use up one of them.
    preview += "…";

    for (auto* hub : {denizHub.get(), adaHub.get(), mertHub.get()}) {
        const auto events = hub->eventsSoFar();
        // The event must equal the POST's answer in full, and must arrive exactly once, for the
        // author's own client too.
        EXPECT_EQ(named(events, "ConversationMessageCreated"), std::vector<json::value>{message});
        EXPECT_EQ(named(events, "ConversationUpdated"), std::vector<json::value>{updated});
        const auto notices = named(events, "NotificationCreated");
        // Only ada is left to notify: deniz wrote the message and mert blocked deniz. The block
        // silences the notification, not the message events checked just above.
        if (hub != adaHub.get()) {
            EXPECT_TRUE(notices.empty()) << "neither the author nor one who blocked him";
            continue;
        }
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_EQ(notices[0].at("type"), json::value("conversation_message_received"));
        EXPECT_EQ(notices[0].at("conversationId"), json::value(idText(social.groupId)));
        EXPECT_EQ(notices[0].at("conversationName"), json::value("Trip"));
        EXPECT_EQ(notices[0].at("conversationMessageId"), json::value(messageId));
        EXPECT_EQ(notices[0].at("actor").at("userId"), json::value(deniz.id));
        EXPECT_EQ(notices[0].at("body"), json::value(preview));
    }

    // Changing the last message changes the summary too.
    const auto messagePath = path(social.groupId, "/messages/" + messageId);
    const auto edited = call(verb::patch, messagePath, deniz, json::object{{"content", "short"}});
    ASSERT_EQ(edited.status, 200U) << edited.body;
    ASSERT_EQ(call(verb::delete_, messagePath, deniz).status, 204U);
    // The deletion event names the message by id only and carries none of its content.
    const json::value deleted =
        json::object{{"conversationId", idText(social.groupId)}, {"messageId", messageId}};
    for (auto* hub : {denizHub.get(), adaHub.get(), mertHub.get()}) {
        const auto events = hub->eventsSoFar();
        EXPECT_EQ(named(events, "ConversationMessageUpdated"), std::vector<json::value>{edited.json()});
        EXPECT_EQ(named(events, "ConversationMessageDeleted"), std::vector<json::value>{deleted});
        // Two changes since the last read, the edit and the deletion, and one update for each.
        EXPECT_EQ(named(events, "ConversationUpdated"), (std::vector<json::value>{updated, updated}));
    }
    // Checked last, so it covers the sending, the edit and the deletion together.
    EXPECT_TRUE(zoeHub->eventsSoFar().empty());
}

}  // namespace
}  // namespace parlune::service::testkit
