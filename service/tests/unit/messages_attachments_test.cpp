/*
 * Follows message attachments over HTTP from upload to download. The first fixture runs the whole
 * chain: a session hands out form fields and an upload address, the posted form yields a stored
 * object, a message names its object key, and the links in that message give the content back. The
 * second fixture registers object keys directly with the service's upload store, so a long table
 * of refusals needs no real transfer. Its tests compare error codes, table counts, hub events and
 * the list of attached keys. In both, a key has to be uploaded before a message can name it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "messages_test_support.h"
#include "storage_test_support.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// The whole way of a file through the real storage: session, presigned upload, message, signed reads.
class AttachmentFlow : public ::testing::Test {
  protected:
    // The steps are checked with EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor. After a failed step the setup therefore runs on, and a later at() may throw on
    // an answer that lacks the field.
    AttachmentFlow() {
        owner_ = service_.signUp("owner");
        member_ = service_.signUp("member");
        const auto created =
            service_.callJson(verb::post, "/api/servers", owner_.accessToken, json::object{{"name", "Den"}});
        EXPECT_EQ(created.status, 201U) << created.body;
        serverId_ = std::string(created.json().at("id").as_string());
        // Joins the member through the repository, which works on row ids, while the HTTP answers
        // carry ids as strings; hence the two conversions.
        EXPECT_TRUE(service_.repository<servers::ServerRepository>()->addMember(toRowId(serverId_),
                                                                                toRowId(member_.id)));
        const auto channels =
            service_.call(verb::get, "/api/servers/" + serverId_ + "/channels", owner_.accessToken);
        // Uses the first channel in the list, so a newly created server has to come with at least
        // one.
        channelId_ = std::string(channels.json().as_array()[0].at("id").as_string());
    }

    // Cuts the public origin off an absolute URL, since the test server is asked by path. The
    // query string stays in place, so a signature carried there survives. A URL from elsewhere
    // fails the expectation but is cut at the same length anyway.
    std::string path(const std::string& url) {
        const auto& origin = service_.config().publicOrigin;
        EXPECT_TRUE(url.starts_with(origin)) << url;
        return url.substr(origin.size());
    }

    // Answers the object key of `content` uploaded by `who` for the channel.
    std::string upload(const FullService::Account& who, const std::string& fileName, const std::string& type,
                       const std::string& content) {
        // The declared size is the byte length of the content that is really posted below, so
        // session and upload agree.
        const auto session = service_.callJson(
            verb::post, "/api/channels/" + channelId_ + "/messages/attachments/upload-session",
            who.accessToken,
            json::object{{"fileName", fileName}, {"contentType", type}, {"size", content.size()}});
        EXPECT_EQ(session.status, 200U) << session.body;
        const auto body = session.json().as_object();
        // The names and values go into the form exactly as the session returned them; the test
        // neither knows nor picks any of them.
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& [name, value] : body.at("fields").as_object())
            fields.emplace_back(std::string(name), std::string(value.as_string()));
        const auto form = browserForm(fields, fileName, content, type);
        // No access token goes along. The fields of the session have to be enough for the upload
        // to be accepted, with 204 and no body to read the key from; the key comes from the
        // session instead.
        const auto stored =
            service_.server().request(verb::post, path(std::string(body.at("uploadUrl").as_string())),
                                      form.body, {{"Content-Type", form.contentType}});
        EXPECT_EQ(stored.status, 204U) << stored.body;
        return std::string(body.at("objectKey").as_string());
    }

    // Like the upload, this read sends no access token, so the URL alone must open the file.
    std::string read(const json::value& url) {
        const auto answer = service_.server().request(verb::get, path(std::string(url.as_string())));
        EXPECT_EQ(answer.status, 200U) << answer.body;
        return answer.body;
    }

    FullService service_;
    FullService::Account owner_;
    FullService::Account member_;
    std::string serverId_;
    std::string channelId_;
};

// The member uploads and sends while the owner reads, so the links are shown to work for a viewer
// who did not upload the files.
TEST_F(AttachmentFlow, UploadedFilesTravelWithTheMessageAndReadBackThroughSignedUrls) {
    const auto picture = upload(member_, "cat.png", "image/png", "PNG bytes");
    const auto notes = upload(member_, "notes.txt", "text/plain", "some notes");
    // The picture was uploaded as "cat.png" but is sent as "Cat.png". The listing below must show
    // the second spelling, which proves that the message decides the visible name and the upload
    // does not.
    const auto sent = service_.callJson(
        verb::post, "/api/channels/" + channelId_ + "/messages", member_.accessToken,
        json::object{
            {"content", ""},
            {"attachments", json::array{json::object{{"objectKey", picture}, {"fileName", "Cat.png"}},
                                        json::object{{"objectKey", notes}, {"fileName", "notes.txt"}}}}});
    ASSERT_EQ(sent.status, 201U) << sent.body;
    EXPECT_EQ(sent.json().at("content"), "") << "files alone make a message";

    const auto page =
        service_.call(verb::get, "/api/channels/" + channelId_ + "/messages", owner_.accessToken);
    ASSERT_EQ(page.status, 200U) << page.body;
    const auto body = page.json();
    // The message just sent is expected at the end of the page.
    const auto& message = body.at("messages").as_array().back();
    const auto& files = message.at("attachments").as_array();
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].at("fileName"), "Cat.png");
    EXPECT_EQ(files[0].at("contentType"), "image/png");
    // "PNG bytes" is 3 + 1 + 5 = 9 bytes long. The message request carries no size, so the service
    // has to know it from the upload.
    EXPECT_EQ(files[0].at("sizeBytes"), 9);
    EXPECT_EQ(files[0].at("isImage"), true);
    EXPECT_EQ(files[1].at("fileName"), "notes.txt");
    EXPECT_EQ(files[1].at("isImage"), false);
    EXPECT_EQ(read(files[0].at("url")), "PNG bytes");
    EXPECT_EQ(read(files[1].at("url")), "some notes");
    // The sender's answer and the owner's listing must give the same attachment the same id, as
    // the id is part of the address used next.
    EXPECT_EQ(sent.json().at("attachments").as_array()[0].at("id"), files[0].at("id"));

    // A fresh link on request, for this message's file only.
    const auto base = "/api/channels/" + channelId_ + "/messages/" +
                      std::string(message.at("id").as_string()) + "/attachments/";
    const auto fresh = service_.call(
        verb::get, base + std::string(files[1].at("id").as_string()) + "/access-url", owner_.accessToken);
    ASSERT_EQ(fresh.status, 200U) << fresh.body;
    EXPECT_EQ(read(fresh.json().at("url")), "some notes");
    // A second message in the same channel, without files. Asking for the notes under its id joins
    // two ids that both exist but do not belong together, and the answer is the same 404 as for a
    // missing message.
    const auto other = service_.callJson(verb::post, "/api/channels/" + channelId_ + "/messages",
                                         owner_.accessToken, json::object{{"content", "no files"}});
    const auto wrongMessage = "/api/channels/" + channelId_ + "/messages/" +
                              std::string(other.json().at("id").as_string()) + "/attachments/" +
                              std::string(files[1].at("id").as_string()) + "/access-url";
    expectError(service_.call(verb::get, wrongMessage, owner_.accessToken), 404,
                "messages.message_not_found");
    const auto deleted = service_.call(
        verb::delete_,
        "/api/channels/" + channelId_ + "/messages/" + std::string(message.at("id").as_string()),
        member_.accessToken);
    ASSERT_EQ(deleted.status, 204U) << deleted.body;
    // This exact address answered 200 before the deletion, so the 404 can come only from the
    // message being gone.
    expectError(service_.call(verb::get, base + std::string(files[1].at("id").as_string()) + "/access-url",
                              owner_.accessToken),
                404, "messages.message_not_found");
}

// Refusals, checked against uploads the fake storage is told about.
class AttachmentRefusals : public MessagesFixture {
  protected:
    // Builds a key from channel, uploader, a running number and the file name, for example
    // "attachments/<channel>/<user>/r1/a.pdf" for the first call. The refusals for a foreign
    // uploader or channel depend on these parts. The number keeps keys apart when a name repeats,
    // as in the loops below.
    std::string uploaded(const Person& who, const std::string& channelId, const std::string& name) {
        const auto key =
            "attachments/" + channelId + "/" + who.id + "/r" + std::to_string(++uploads_) + "/" + name;
        service_.uploads().markUploaded(key, "application/pdf");
        return key;
    }
    // The default name differs from the names inside the keys, which is allowed: the two need not
    // match.
    static json::object file(const std::string& key, const std::string& name = "file.pdf") {
        return {{"objectKey", key}, {"fileName", name}};
    }
    int uploads_ = 0;
};

TEST_F(AttachmentRefusals, EveryBadFileRefusesTheWholeMessageAndStoresNothing) {
    const auto mine = uploaded(member_, general_, "a.pdf");
    const auto alsoMine = uploaded(member_, general_, "b.pdf");
    const auto used = uploaded(member_, general_, "c.pdf");
    // Spends one upload on a real message, so the table can try to use the same key a second time.
    ASSERT_EQ(
        send(member_, general_, json::object{{"content", "x"}, {"attachments", json::array{file(used)}}})
            .status,
        201U);
    // Each of these two keys is a genuine upload with one part wrong for the sends below: the
    // uploader in the first, the channel in the second.
    const auto ownersFile = uploaded(owner_, general_, "d.pdf");
    const auto otherChannel = uploaded(member_, voice_, "e.pdf");

    // All six are valid uploads, so their number is the one thing wrong with this list.
    json::array six;
    for (int i = 0; i < 6; ++i) six.emplace_back(file(uploaded(member_, general_, "f.pdf")));
    struct Case {
        const char* name;
        json::array attachments;
        const char* code;
    };
    // Several cases put a good file first, to show that one bad entry refuses the whole list. The
    // file `mine` appears in most refused sends on purpose: had any of them claimed it, the send
    // of five files further down would fail as a duplicate.
    const std::vector<Case> cases = {
        {"more than five", six, "messages.attachment_limit_exceeded"},
        {"same key twice", {file(mine), file(mine)}, "messages.attachment_duplicate"},
        {"key of an earlier message", {file(mine), file(used)}, "messages.attachment_duplicate"},
        {"another member's upload", {file(mine), file(ownersFile)}, "messages.attachment_upload_invalid"},
        {"upload for another channel", {file(otherChannel)}, "messages.attachment_upload_invalid"},
        {"never uploaded", {file(mine), file(mine + "x")}, "messages.attachment_upload_invalid"},
        {"blank name", {file(alsoMine), file(mine, "  ")}, "messages.attachment_file_name_invalid"},
        {"name with a path", {file(mine, "../../etc/passwd")}, "messages.attachment_file_name_invalid"},
        {"name missing", {json::object{{"objectKey", mine}}}, "messages.attachment_file_name_invalid"},
    };
    // Counted after the one successful send, so the numbers to compare with already include that
    // message and its file.
    const auto messages = count("SELECT count(*) FROM messages");
    const auto attachments = count("SELECT count(*) FROM message_attachments");
    // Drops the events of the successful send; otherwise the check for an empty hub after the loop
    // would find them.
    service_.hub().takeEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(
            send(member_, general_, json::object{{"content", "files"}, {"attachments", c.attachments}}), 400,
            c.code);
    }
    EXPECT_EQ(count("SELECT count(*) FROM messages"), messages);
    EXPECT_EQ(count("SELECT count(*) FROM message_attachments"), attachments);
    EXPECT_TRUE(service_.hub().takeEvents().empty());
    EXPECT_EQ(service_.uploads().attached(), std::vector<std::string>{used}) << "refused sends keep no file";

    // Five is the limit itself; the refused files are still free to send.
    json::array five;
    for (int i = 0; i < 5; ++i) five.emplace_back(file(uploaded(member_, general_, "g.pdf")));
    // Replaces the first of the five new uploads with the file from the refused sends. The upload
    // it pushes out stays unattached.
    five[0] = file(mine);
    EXPECT_EQ(send(member_, general_, json::object{{"content", "five"}, {"attachments", five}}).status, 201U);
    // One file from the first send plus five from this one makes 6; the upload that was replaced
    // does not count.
    EXPECT_EQ(service_.uploads().attached().size(), 6U);
    // Without files, text is still required.
    expectError(send(member_, general_, json::object{{"content", " "}, {"attachments", json::array{}}}), 400,
                "messages.content_required");
}

TEST_F(AttachmentRefusals, OnlyMembersWhoMaySendGetAnUploadSession) {
    const auto path = "/api/channels/" + general_ + "/messages/attachments/upload-session";
    const json::object body{{"fileName", "a.pdf"}, {"contentType", "application/pdf"}, {"size", 10}};
    // The two withdrawals add up. Without the right to send, the channel is still visible and the
    // answer is 403. Once viewing is gone too, the answer turns into 404, which does not confirm
    // that the channel exists.
    revokeFromEveryone("SendMessages");
    expectError(call(verb::post, member_, path, body), 403, "messages.operation_forbidden");
    revokeFromEveryone("ViewChannel");
    expectError(call(verb::post, member_, path, body), 404, "voice.channel_not_found");
}

}  // namespace
}  // namespace parlune::service::testkit
