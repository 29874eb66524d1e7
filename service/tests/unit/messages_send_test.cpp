/*
 * Checks posting a message: what the answer contains, that the listing returns the same thing
 * afterwards, how replies quote another message, and which bodies are refused. Accepted messages
 * go through send, while the refused ones are posted as raw text because some are not valid JSON.
 * Database rows are changed directly for states such as a deleted message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

class SendMessage : public MessagesFixture {};

TEST_F(SendMessage, AnswersTheMessageTheClientReadsAndKeepsIt) {
    // The display name is set apart from the username, so the answer shows that the two fields are
    // filled from different columns.
    sql("UPDATE users SET display_name = 'Owen', avatar_url = 'http://a.test/o.png' WHERE id = ?1",
        owner_.rowId());
    const auto mention = "<@" + member_.id + ">";
    // Spaces and line breaks around the text are trimmed, so the stored content is "hello" and the
    // mention. A null reply id and an empty attachment list count as not given.
    const auto first = send(owner_, general_,
                            json::object{{"content", "  \n hello " + mention + " \t"},
                                         {"replyToMessageId", nullptr},
                                         {"attachments", json::array{}}});
    ASSERT_EQ(first.status, 201U) << first.body;
    auto message = first.json().as_object();
    const auto id = std::string(message.at("id").as_string());
    EXPECT_TRUE(message.at("createdAt").is_string());
    // The time is set on sending and cannot be predicted, so only its type is checked and the rest
    // is compared exactly.
    message.erase("createdAt");
    // Every field is listed, including the null and empty ones, so adding or dropping a field in
    // the answer fails here.
    EXPECT_EQ(
        json::value(message),
        json::parse(R"({"id":")" + id + R"(","channelId":")" + general_ + R"(","authorId":")" + owner_.id +
                    R"(","authorUsername":"owner","authorDisplayName":"Owen",)"
                    R"("authorAvatarUrl":"http://a.test/o.png","content":"hello )" +
                    mention +
                    R"(","editedAt":null,"pinnedAt":null,"isDeleted":false,"replyTo":null,)"
                    R"("forwardedFrom":null,"attachments":[],"reactions":[],"poll":null,"linkPreview":null,)"
                    R"("invokedBy":null})"));

    const auto reply = send(member_, general_, json::object{{"content", "hi!"}, {"replyToMessageId", id}});
    ASSERT_EQ(reply.status, 201U) << reply.body;
    // The quote holds the author's id, display name and avatar, the text and the deleted flag, but
    // not the quoted message's id.
    const auto quote = json::parse(R"({"authorId":")" + owner_.id +
                                   R"(","authorDisplayName":"Owen","authorAvatarUrl":"http://a.test/o.png",)"
                                   R"("content":"hello )" +
                                   mention + R"(","isDeleted":false})");
    EXPECT_EQ(reply.json().at("replyTo"), quote);

    const auto page = get(member_, "/api/channels/" + general_ + "/messages");
    const auto& messages = page.at("messages").as_array();
    ASSERT_EQ(messages.size(), 2U);
    // The listing must give back exactly what the sender was answered, createdAt included.
    EXPECT_EQ(messages[0], first.json());
    EXPECT_EQ(messages[1], reply.json());

    // A quoted message that is deleted later is quoted as deleted, without its text.
    sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(id));
    const auto after = get(member_, "/api/channels/" + general_ + "/messages").at("messages").as_array();
    // The deleted message is gone from the list itself and remains only as the quote inside the
    // reply.
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].at("replyTo").at("isDeleted"), true);
    EXPECT_EQ(after[0].at("replyTo").at("content"), "");
}

TEST_F(SendMessage, BadMessagesAreRefusedAndNothingIsStored) {
    // Both rows exist, but one is in another channel and the other is deleted, so neither may be
    // replied to from general_.
    const auto elsewhere = writeHistory(voice_, owner_, 1).front();
    const auto deleted = writeHistory(general_, owner_, 1).front();
    sql("UPDATE messages SET deleted = 1 WHERE id = ?1", toRowId(deleted));
    // "ü" is two bytes but one character as the client counts.
    std::string longest;
    // Makes 4000 characters in 8000 bytes. With the extra "x" in the "too long" case it becomes
    // 4001 and is refused.
    for (int i = 0; i < 4000; ++i) longest += "\xC3\xBC";

    // body is the raw request text, so a case can also hold something that no JSON value could
    // express.
    struct Case {
        const char* name;
        std::string body;
        unsigned status;
        const char* code;
    };
    // Empty or blank text is reported as missing content, while an absent or non-text content
    // field fails validation. The four bad reply targets share one code, so the answer does not
    // tell why a target cannot be used.
    const std::vector<Case> cases = {
        {"blank", R"({"content":"  \n\t "})", 400, "messages.content_required"},
        {"empty", R"({"content":""})", 400, "messages.content_required"},
        {"missing", R"({"replyToMessageId":null})", 400, "common.validation_failed"},
        {"not text", R"({"content":42})", 400, "common.validation_failed"},
        {"too long", R"({"content":")" + longest + "x" + R"("})", 400, "messages.content_invalid"},
        {"file never uploaded",
         R"({"content":"see file","attachments":[{"objectKey":"k","fileName":"a.txt"}]})", 400,
         "messages.attachment_upload_invalid"},
        {"attachments not a list", R"({"content":"x","attachments":"a.txt"})", 400,
         "common.validation_failed"},
        {"poll", R"({"content":"","poll":{"question":"?","options":["a","b"]}})", 400,
         "common.validation_failed"},
        {"reply elsewhere", R"({"content":"x","replyToMessageId":")" + elsewhere + R"("})", 400,
         "messages.reply_target_not_found"},
        {"reply deleted", R"({"content":"x","replyToMessageId":")" + deleted + R"("})", 400,
         "messages.reply_target_not_found"},
        {"reply unknown", R"({"content":"x","replyToMessageId":"999999"})", 400,
         "messages.reply_target_not_found"},
        {"reply not an id", R"({"content":"x","replyToMessageId":"abc"})", 400,
         "messages.reply_target_not_found"},
        {"not json", "content=hello", 400, "common.invalid_json"},
        {"not an object", R"(["hello"])", 400, "common.invalid_json"},
    };
    // Counted after the two rows above are written, so any difference at the end comes from the
    // refused requests.
    const auto stored = count("SELECT count(*) FROM messages");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = service_.server().request(verb::post, "/api/channels/" + general_ + "/messages",
                                                      c.body, {{"Authorization", "Bearer " + member_.token}});
        expectError(answer, c.status, c.code);
    }
    EXPECT_EQ(count("SELECT count(*) FROM messages"), stored);

    // The limit itself is accepted.
    const auto fits = send(member_, general_, json::object{{"content", longest}});
    // This text would be refused if bytes were counted. The body is cut to 200 characters to keep
    // a failure report readable.
    EXPECT_EQ(fits.status, 201U) << fits.body.substr(0, 200);
}

}  // namespace
}  // namespace parlune::service::testkit
