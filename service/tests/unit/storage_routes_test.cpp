/*
 * Drives the storage service over HTTP the way its clients do: open a session for a file, post a
 * form with the signed fields and the content, then look the object up and read it through a link.
 * Small helpers alter or re-sign the form fields so that a refusal has one known cause.
 * RawConnection sends partial requests, for behaviour that shows before a body is complete. Tests
 * that need their own limits or clock start a server with a changed configuration, while the
 * others use the fixture's server. The last groups cover request validation, key prefixes, public
 * objects and link expiry.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "storage/access_url.h"
#include "storage/policy.h"
#include "storage_test_support.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::browserForm;
using testkit::filesUnder;
using testkit::HttpResult;
using testkit::TestForm;
using testkit::TestFormPart;

using Fields = std::vector<std::pair<std::string, std::string>>;

// Wall-clock seconds, the unit in which policies and links state their expiry.
std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives an empty string when the code is absent or not a string, so a comparison fails instead of
// throwing. The body itself must be a JSON object.
std::string codeOf(const HttpResult& answer) {
    const auto body = answer.json();
    const auto* code = body.as_object().if_contains("code");
    return code != nullptr && code->is_string() ? std::string(code->as_string()) : std::string{};
}

// Works on its own copy, so a session's fields can be reused for the next case. The order is kept,
// and a name that does not occur changes nothing.
Fields replaced(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [fieldName, fieldValue] : fields) {
        if (fieldName == name) fieldValue = value;
    }
    return fields;
}

Fields without(const Fields& fields, const std::string& name) {
    Fields kept;
    for (const auto& field : fields) {
        if (field.first != name) kept.push_back(field);
    }
    return kept;
}

// Signs a policy without opening a session, which allows policies that have already expired or
// carry another secret's signature.
Fields signedFields(const storage::UploadPolicy& policy, std::string_view secret) {
    return storage::uploadFormFields(policy, storage::PolicySigner(secret).sign(policy));
}

// Polls `condition` until it holds or `timeout` passes.
template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds timeout = std::chrono::seconds(5)) {
    // The steady clock keeps the deadline right even if the system time is changed. The condition
    // is tested before the deadline, so it runs at least once and once more after the last sleep.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A connection that sends a request bit by bit, to see what the service does before all of it is sent.
class RawConnection {
  public:
    explicit RawConnection(std::uint16_t port) : socket_(io_) {
        socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    }

    void send(const std::string& bytes) { boost::asio::write(socket_, boost::asio::buffer(bytes)); }
    // The header of a form upload declaring `contentLength` bytes of body.
    void sendUploadHeader(const std::string& contentType, std::size_t contentLength) {
        // The length is whatever the caller claims, so a test can announce more than it will send.
        send("POST /storage/uploads HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType +
             "\r\nContent-Length: " + std::to_string(contentLength) + "\r\n\r\n");
    }
    // What the service sends until it closes the connection, or until it stays silent for `timeout`.
    std::string receive(std::chrono::seconds timeout) {
        // The receive timeout is a socket option that applies to each recv call, not to the whole
        // answer. A service that keeps sending can therefore take longer than this in total.
        const timeval wait{static_cast<time_t>(timeout.count()), 0};
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string received;
        std::array<char, 4096> buffer{};
        while (true) {
            const ssize_t got = ::recv(socket_.native_handle(), buffer.data(), buffer.size(), 0);
            // Zero means the peer closed the connection, and a negative result is a timeout or an
            // error. Both end the reading, and the caller judges by the text that did arrive.
            if (got <= 0) return received;
            received.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    void close() {
        boost::system::error_code ignored;
        socket_.close(ignored);
    }

  private:
    // Must stay declared before the socket, which is constructed from it and has to be destroyed
    // first.
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
};

// GoogleTest builds a new fixture object for each test, so each one gets a server of its own and
// objects never carry over.
class StorageRoutes : public ::testing::Test {
  protected:
    testkit::StorageServer storage_;
};

TEST_F(StorageRoutes, UploadedFileIsFoundAndReadThroughAnAccessUrl) {
    const std::string content = "%PDF-1.7 quarterly figures";
    const auto made = storage_.session("attachments/7", "Q3 report.pdf", "application/pdf", content.size());
    EXPECT_EQ(made.uploadUrl, storage_.config().publicOrigin + "/storage/uploads");
    EXPECT_TRUE(made.objectKey.starts_with("attachments/7/")) << made.objectKey;
    // The key holds a cleaned name with an underscore for the space, while the lookup further down
    // still returns the original "Q3 report.pdf".
    EXPECT_TRUE(made.objectKey.ends_with("/Q3_report.pdf")) << made.objectKey;
    const auto json = made.toJson();
    std::vector<std::string> names;
    for (const auto& field : json.at("fields").as_object()) names.emplace_back(field.key());
    // Compares order as well as names, because the JSON object keeps its fields in the order they
    // were inserted.
    EXPECT_EQ(names, (std::vector<std::string>{"key", "Content-Type", "policy", "x-parlune-signature"}));
    EXPECT_EQ(json.at("objectKey"), made.objectKey.c_str());
    EXPECT_EQ(json.at("uploadUrl"), made.uploadUrl.c_str());
    EXPECT_EQ(json.at("publicUrl"), made.publicUrl.c_str());

    const auto uploaded =
        storage_.post(browserForm(made.fields, "Q3 report.pdf", content, "application/pdf"));
    ASSERT_EQ(uploaded.status, 204U) << uploaded.body;

    const auto found = storage_.uploads().findUploaded(made.objectKey, "attachments/7");
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(found->contentType, "application/pdf");
    EXPECT_EQ(found->fileName, "Q3 report.pdf");
    EXPECT_EQ(found->size, content.size());

    const auto link = storage_.target(storage_.uploads().accessUrl(made.objectKey, std::chrono::seconds(60)));
    const auto read = storage_.get(link);
    ASSERT_EQ(read.status, 200U) << read.body;
    EXPECT_EQ(read.body, content);
    EXPECT_EQ(read.header("content-type"), "application/pdf");
    EXPECT_EQ(read.header("cache-control"), "private, no-store");
    const auto head = storage_.server().request(verb::head, link);
    EXPECT_EQ(head.status, 200U);
    // HEAD reports the length a GET would deliver but sends no body.
    EXPECT_EQ(head.header("content-length"), std::to_string(content.size()));
    EXPECT_TRUE(head.body.empty());

    // The stored URL of a private object grants nothing by itself.
    const auto unsigned_ = storage_.get(storage_.target(made.publicUrl));
    EXPECT_EQ(unsigned_.status, 403U);
    EXPECT_EQ(codeOf(unsigned_), "storage.access_denied");
}

TEST_F(StorageRoutes, AcceptsTheDesktopHostsForm) {
    // A lone 0x89 byte is not valid UTF-8, so a match at the end shows that the content passes
    // through as raw bytes.
    const std::string content(3000, '\x89');
    const auto made = storage_.session("attachments/7", "photo.png", "image/png", content.size());
    const auto uploaded = storage_.post(testkit::hostForm(made.fields, "photo.png", content));
    ASSERT_EQ(uploaded.status, 204U) << uploaded.body;
    const auto read =
        storage_.get(storage_.target(storage_.uploads().accessUrl(made.objectKey, std::chrono::seconds(60))));
    EXPECT_EQ(read.status, 200U);
    EXPECT_EQ(read.body, content);
}

TEST_F(StorageRoutes, RefusesUploadsThePolicyDoesNotAllowAndStoresNothing) {
    const std::string content = "0123456789";
    const auto made = storage_.session("attachments/7", "notes.txt", "text/plain", content.size());
    const std::string secret = storage_.config().storageSecret;
    // Differs from the valid policy below only in having run out a second ago, so expiry is the
    // sole reason for a refusal.
    const storage::UploadPolicy expiredPolicy{made.objectKey, "text/plain", content.size(), nowSeconds() - 1};
    const storage::UploadPolicy validPolicy{made.objectKey, "text/plain", content.size(), nowSeconds() + 600};

    // Puts the file ahead of the signed fields. The server then meets content before it has a
    // policy to check it against.
    std::vector<TestFormPart> fileFirst{{"file", content, "notes.txt", "text/plain"}};
    for (const auto& [name, value] : made.fields)
        fileFirst.push_back({name, value, std::nullopt, std::nullopt});
    // Has to equal the boundary written out in the content type of the "file not last" case.
    const std::string boundary = "XyZ";

    // The statuses fall into three groups. 403 means the policy does not hold or a form field
    // contradicts it, 413 means the file exceeds the signed size (11 bytes against 10), and 400
    // means the form itself is unusable.
    const struct {
        std::string label;
        TestForm form;
        unsigned status;
        std::string code;
    } cases[] = {
        {"forged signature",
         browserForm(replaced(made.fields, "x-parlune-signature", std::string(64, '0')), "notes.txt",
                     content),
         403, "storage.upload_forbidden"},
        {"signed with another secret",
         browserForm(signedFields(validPolicy, "another secret"), "notes.txt", content), 403,
         "storage.upload_forbidden"},
        {"expired policy", browserForm(signedFields(expiredPolicy, secret), "notes.txt", content), 403,
         "storage.upload_forbidden"},
        {"larger than declared", browserForm(made.fields, "notes.txt", content + "!"), 413,
         "storage.upload_too_large"},
        {"other key",
         browserForm(replaced(made.fields, "key", "attachments/7/00/other.txt"), "notes.txt", content), 403,
         "storage.upload_forbidden"},
        {"other content type",
         browserForm(replaced(made.fields, "Content-Type", "text/html"), "notes.txt", content), 403,
         "storage.upload_forbidden"},
        {"file not last",
         {"multipart/form-data; boundary=XyZ", testkit::multipartBody(boundary, fileFirst)},
         400,
         "storage.upload_invalid"},
        {"no policy", browserForm(without(made.fields, "policy"), "notes.txt", content), 400,
         "storage.upload_invalid"},
        {"empty file", browserForm(made.fields, "notes.txt", ""), 400, "storage.upload_invalid"},
        {"not a form", {"application/json", R"({"key":"x"})"}, 400, "storage.upload_invalid"},
        {"no final boundary",
         {"multipart/form-data; boundary=XyZ", "--XyZ\r\nContent-Disposition: form-data"},
         400,
         "storage.upload_invalid"},
    };
    for (const auto& c : cases) {
        const auto answer = storage_.post(c.form);
        EXPECT_EQ(answer.status, c.status) << c.label << ": " << answer.body;
        EXPECT_EQ(codeOf(answer), c.code) << c.label;
    }
    // Nearly all the forms above name this key, so one lookup shows that none of them left an
    // object there.
    EXPECT_FALSE(storage_.uploads().findUploaded(made.objectKey, "attachments/7"));
}

TEST_F(StorageRoutes, ObjectsAreWrittenOnce) {
    const auto made = storage_.session("attachments/7", "a.txt", "text/plain", 5);
    ASSERT_EQ(storage_.post(browserForm(made.fields, "a.txt", "first")).status, 204U);
    // The signed fields are still valid and "other" is 5 bytes long like "first", so neither the
    // policy nor the size can explain the refusal. Only the existing object can.
    const auto again = storage_.post(browserForm(made.fields, "a.txt", "other"));
    EXPECT_EQ(again.status, 409U);
    EXPECT_EQ(codeOf(again), "storage.object_exists");
    const auto read =
        storage_.get(storage_.target(storage_.uploads().accessUrl(made.objectKey, std::chrono::seconds(60))));
    EXPECT_EQ(read.body, "first");
}

TEST(StorageUploadLimit, BodiesOverTheConfiguredLimitAreRefusedBeforeTheyAreRead) {
    testkit::TempDir dir;
    auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    config.maxUploadBytes = 2048;
    testkit::StorageServer storage(config);

    // The rules passed here allow 1 MiB, yet 2049 bytes are refused: the smaller configured limit
    // of 2048 wins, and it is the one reported back.
    const auto refused = storage.uploads().createSession(testkit::StorageServer::kOwner, "attachments/7",
                                                         {"big.bin", "application/octet-stream", 2049},
                                                         {std::uint64_t{1} << 20U, {}, false});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().metadata.at("field"), "size");
    EXPECT_EQ(refused.error().metadata.at("maxBytes"), 2048);

    const auto made = storage.session("attachments/7", "big.bin", "application/octet-stream", 2048);
    // 204,800 bytes are far over the limit for a body. The general code below, rather than
    // storage.upload_too_large, shows that the request is stopped before the form and its policy
    // are examined.
    const auto answer = storage.post(browserForm(made.fields, "big.bin", std::string(200 * 1024, 'x')));
    EXPECT_EQ(answer.status, 413U);
    EXPECT_EQ(codeOf(answer), "common.payload_too_large");
}

TEST_F(StorageRoutes, AForgedUploadIsRefusedBeforeItsBodyIsSent) {
    const auto made = storage_.session("attachments/7", "big.bin", "application/octet-stream", 1000);
    const auto form = browserForm(replaced(made.fields, "x-parlune-signature", std::string(64, '0')),
                                  "big.bin", std::string(1000, 'x'));
    // The body announces the largest upload there is; only its fields and the file's first bytes are sent.
    RawConnection connection(storage_.server().port());
    connection.sendUploadHeader(form.contentType, storage_.config().maxUploadBytes);
    // Finds the start of the file by its first run of 100 x characters and sends up to the end of
    // that run. The server then has all the fields and some content, but most of the announced
    // body is still to come.
    connection.send(form.body.substr(0, form.body.find(std::string(100, 'x')) + 100));
    // Waiting for the rest of the body would leave this silent until the read timeout.
    const auto answer = connection.receive(std::chrono::seconds(10));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 403")) << answer;
    EXPECT_NE(answer.find("storage.upload_forbidden"), std::string::npos) << answer;
    EXPECT_FALSE(storage_.uploads().findUploaded(made.objectKey, "attachments/7"));
}

TEST_F(StorageRoutes, AnUploadCutOffMidwayLeavesNothingBehind) {
    const std::string content(4000, 'z');
    const auto made =
        storage_.session("attachments/7", "cut.bin", "application/octet-stream", content.size());
    const auto form = browserForm(made.fields, "cut.bin", content);
    // Incoming content is collected here before it becomes an object.
    const auto staging = storage_.config().dataDir / "objects" / "incoming";

    RawConnection connection(storage_.server().port());
    connection.sendUploadHeader(form.contentType, form.body.size());
    // Holds back the last 2000 bytes of the form. These include the closing boundary, so a little
    // over half of the 4000-byte file goes out.
    connection.send(form.body.substr(0, form.body.size() - content.size() / 2));
    // Needed before the connection is closed. Without it, the later count of zero could simply
    // mean that nothing had been staged yet.
    ASSERT_TRUE(eventually([&] { return filesUnder(staging) == 1; })) << "the file is staged as it arrives";
    connection.close();
    // The server notices the closed connection in its own time, so the cleanup is polled for.
    EXPECT_TRUE(eventually([&] { return filesUnder(staging) == 0; }));
    EXPECT_FALSE(storage_.uploads().findUploaded(made.objectKey, "attachments/7"));

    EXPECT_EQ(storage_.post(form).status, 204U) << "the session is still good for a whole upload";
}

TEST(StorageUploadLimit, UploadSessionsAreLimitedPerUser) {
    testkit::TempDir dir;
    auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    config.maxOpenUploadSessions = 2;
    config.uploadBytesPerWindow = std::uint64_t{1} << 20U;
    testkit::StorageServer storage(config);
    // The per-file rule of 4 MiB lies above the 1 MiB window, so it cannot be what refuses a size
    // tried below.
    const auto open = [&](std::int64_t owner, std::uint64_t size) {
        return storage.uploads().createSession(owner, "attachments/7",
                                               {"a.bin", "application/octet-stream", size},
                                               {std::uint64_t{4} << 20U, {}, false});
    };

    const auto first = open(7, 10);
    // Stops the test on failure, since the fields of this session are posted later.
    ASSERT_TRUE(first);
    ASSERT_TRUE(open(7, 10));
    const auto third = open(7, 10);
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().status, boost::beast::http::status::too_many_requests);
    EXPECT_EQ(third.error().code, "common.rate_limited");
    // The wait is only checked to be positive, as its exact value depends on timing.
    EXPECT_GT(third.error().metadata.at("retryAfterSeconds").as_int64(), 0);
    EXPECT_TRUE(open(8, 10)) << "another user has an allowance of their own";

    // An upload that arrived closes its session; what it announced still counts for the window.
    ASSERT_EQ(storage.post(browserForm(first->fields, "a.bin", std::string(10, 'a'))).status, 204U);
    // The window holds 1,048,576 bytes and two sessions of 10 have used 20. This request would
    // bring the total to 1,048,577, one byte too many.
    const auto overTheWindow = open(7, (std::uint64_t{1} << 20U) - 19);
    ASSERT_FALSE(overTheWindow);
    EXPECT_EQ(overTheWindow.error().code, "common.rate_limited");
    // One byte less fills the window exactly and is accepted. It also shows that the refused
    // requests were not counted, or there would be no room left.
    EXPECT_TRUE(open(7, (std::uint64_t{1} << 20U) - 20));
}

TEST(StorageSweep, UploadsNeverAttachedAreSweptAwayAttachedOnesStay) {
    testkit::TempDir dir;
    auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    config.storageSweepInterval = std::chrono::seconds(1);
    config.unattachedObjectLifetime = std::chrono::hours(1);
    // The test changes this while the server may be reading it, hence the atomic. Shared ownership
    // keeps it alive for as long as the clock function that captured it.
    auto offset = std::make_shared<std::atomic<std::int64_t>>(0);
    testkit::StorageServer storage(config, {.wallClock = [offset] {
                                       return std::chrono::system_clock::now() +
                                              std::chrono::seconds(offset->load());
                                   }});
    const auto kept = storage.store("attachments/7", "kept.txt", "text/plain", "kept");
    const auto dropped = storage.store("attachments/7", "dropped.txt", "text/plain", "dropped");
    // Has to happen before the clock is moved, or this object would be due for removal as well.
    ASSERT_TRUE(storage.uploads().attach(kept));

    *offset = 3600;
    // The clock now runs 3600 seconds ahead, which is the full lifetime of an unattached object.
    // The sweep is due every second, so ten seconds leave it several chances.
    EXPECT_TRUE(eventually([&] { return !storage.uploads().findUploaded(dropped, "attachments/7"); },
                           std::chrono::seconds(10)));
    EXPECT_TRUE(storage.uploads().findUploaded(kept, "attachments/7"));
    // Attaching too late is reported as a problem with the key, not silently accepted.
    const auto late = storage.uploads().attach(dropped);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().metadata.at("field"), "objectKey");
}

TEST_F(StorageRoutes, SessionRequestsAreValidated) {
    const std::uint64_t limit = 1000;
    // Every row breaks one rule, and the field name in the error tells which. An empty list of
    // allowed types accepts any well-formed type, so a row about types needs no list unless the
    // list itself is what refuses.
    const struct {
        std::string label;
        storage::UploadRequest request;
        std::vector<std::string> allowed;
        std::string field;
    } cases[] = {
        {"blank name", {" \t ", "image/png", 10}, {}, "fileName"},
        {"empty file", {"a.png", "image/png", 0}, {}, "size"},
        {"over the rules' limit", {"a.png", "image/png", limit + 1}, {}, "size"},
        {"not a media type", {"a.png", "png", 10}, {}, "contentType"},
        {"header injection", {"a.png", "image/png\r\nX-Evil: 1", 10}, {}, "contentType"},
        {"type not allowed", {"a.svg", "image/svg+xml", 10}, {"image/png", "image/jpeg"}, "contentType"},
    };
    for (const auto& c : cases) {
        const auto made =
            storage_.uploads().createSession(3, "avatars/3", c.request, {limit, c.allowed, true});
        ASSERT_FALSE(made) << c.label;
        EXPECT_EQ(made.error().status, boost::beast::http::status::bad_request) << c.label;
        EXPECT_EQ(made.error().code, "common.validation_failed") << c.label;
        EXPECT_EQ(made.error().metadata.at("field"), c.field.c_str()) << c.label;
    }

    // A file of exactly the limit is accepted. The type matches the allowed "image/png" regardless
    // of case and surrounding spaces, but the signed field keeps the capitals.
    const auto exact = storage_.uploads().createSession(3, "avatars/3", {"a.png", " IMAGE/PNG ", limit},
                                                        {limit, {"image/png"}, true});
    ASSERT_TRUE(exact) << exact.error().message;
    EXPECT_EQ(exact->fields[1].second, "IMAGE/PNG");  // trimmed, as the desktop host requires
}

TEST(StorageUploadRequest, ReadsTheSessionRequestBody) {
    const auto good =
        storage::UploadRequest::fromJson({{"fileName", "a.png"}, {"contentType", "image/png"}, {"size", 12}});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->fileName, "a.png");
    EXPECT_EQ(good->contentType, "image/png");
    EXPECT_EQ(good->size, 12U);

    // A missing field and one of the wrong kind are reported alike, by name. A size given as text
    // is not converted, and a negative one is refused instead of wrapping round to a huge unsigned
    // number.
    const struct {
        boost::json::object body;
        std::string field;
    } cases[] = {
        {{{"contentType", "image/png"}, {"size", 12}}, "fileName"},
        {{{"fileName", "a.png"}, {"size", 12}}, "contentType"},
        {{{"fileName", "a.png"}, {"contentType", "image/png"}, {"size", "12"}}, "size"},
        {{{"fileName", "a.png"}, {"contentType", "image/png"}, {"size", -1}}, "size"},
    };
    for (const auto& c : cases) {
        const auto parsed = storage::UploadRequest::fromJson(c.body);
        ASSERT_FALSE(parsed) << c.field;
        EXPECT_EQ(parsed.error().metadata.at("field"), c.field.c_str());
    }
}

TEST_F(StorageRoutes, FindUploadedAcceptsOnlyKeysOfItsOwnPrefix) {
    const auto key = storage_.store("attachments/7", "a.txt", "text/plain", "hello");
    // A genuine key from an open session, but with no object behind it.
    const auto neverUploaded = storage_.session("attachments/7", "b.txt", "text/plain", 5).objectKey;
    // The prefix must match exactly: neither a shorter one that the key also starts with nor a
    // longer one will do.
    const struct {
        std::string key;
        std::string prefix;
    } refused[] = {
        {key, "attachments/8"},
        {key, "attachments"},  // a nested prefix belongs to another use
        {key, "attachments/7/x"},
        {neverUploaded, "attachments/7"},
        {"attachments/7/../a.txt", "attachments/7"},
        {"", "attachments/7"},
    };
    for (const auto& c : refused) {
        const auto found = storage_.uploads().findUploaded(c.key, c.prefix);
        ASSERT_FALSE(found) << c.key << " under " << c.prefix;
        EXPECT_EQ(found.error().metadata.at("field"), "objectKey");
    }
    EXPECT_TRUE(storage_.uploads().findUploaded(key, "attachments/7"));
}

TEST_F(StorageRoutes, PublicObjectsAreReadableByAnyonePrivateOnesNever) {
    const std::string png = "\x89PNG\r\n\x1a\n-avatar";
    // The last argument makes the object public, which puts "public/" in front of its key. Lookups
    // still use the plain prefix "avatars/3".
    const auto avatar = storage_.store("avatars/3", "me.png", "image/png", png, true);
    EXPECT_TRUE(avatar.starts_with("public/avatars/3/")) << avatar;
    EXPECT_TRUE(storage_.uploads().findUploaded(avatar, "avatars/3"));
    const auto read = storage_.get(storage_.target(storage_.uploads().publicUrl(avatar)));
    ASSERT_EQ(read.status, 200U) << read.body;
    EXPECT_EQ(read.body, png);
    EXPECT_EQ(read.header("cache-control"), "public, max-age=3600");

    const auto attachment = storage_.store("attachments/7", "a.txt", "text/plain", "private words");
    EXPECT_EQ(storage_.get("/storage/" + attachment).status, 403U);
    // Adding "public/" by hand does not expose the attachment. It names a different key, under
    // which nothing is stored, hence 404 where the unsigned private path gives 403.
    EXPECT_EQ(storage_.get("/storage/public/" + attachment).status, 404U);

    // A private session can never be given a key in the public namespace.
    const auto claimed =
        storage_.uploads().createSession(3, "public/avatars/3", {"x.png", "image/png", 5}, {1000, {}, false});
    ASSERT_FALSE(claimed);
    // A server error, unlike the 400 answers for a bad file name, size or type in
    // SessionRequestsAreValidated.
    EXPECT_EQ(claimed.error().status, boost::beast::http::status::internal_server_error);
}

TEST_F(StorageRoutes, RemovedObjectsAreGone) {
    const auto avatar = storage_.store("avatars/3", "me.png", "image/png", "png!", true);
    storage_.uploads().remove(avatar);
    storage_.uploads().remove(avatar);  // unknown keys are ignored
    // An invalid key must be ignored as quietly as an unknown one.
    storage_.uploads().remove("../not-a-key");
    // Public objects need no signature, so a missing one gives 404 and not 403.
    EXPECT_EQ(storage_.get(storage_.target(storage_.uploads().publicUrl(avatar))).status, 404U);
    EXPECT_FALSE(storage_.uploads().findUploaded(avatar, "avatars/3"));
}

TEST_F(StorageRoutes, AccessUrlsExpireAndCannotBeAltered) {
    const auto key = storage_.store("attachments/7", "a.txt", "text/plain", "hello");
    const auto other = storage_.store("attachments/7", "b.txt", "text/plain", "other");
    // Uses the server's own secret, so links with any chosen expiry can be made here and still
    // carry a valid signature.
    const storage::AccessUrlSigner signer(storage_.config().storageSecret);
    const std::string good = signer.sign(key, nowSeconds() + 60);
    // Keeps the question mark, so it can be appended directly to another object's path.
    const std::string query = good.substr(good.find('?'));
    std::string flipped = good;
    // The signature comes last in the link, so changing the final character alters only that.
    flipped.back() = flipped.back() == '0' ? '1' : '0';

    // The signature covers both key and expiry: moving the query to another stored object or
    // raising the expiry is denied. A correctly signed link gets a more precise answer, either
    // that it has expired or that nothing is stored there.
    const struct {
        std::string label;
        std::string target;
        unsigned status;
        std::string code;
    } cases[] = {
        {"expired", signer.sign(key, nowSeconds() - 1), 403, "storage.access_expired"},
        {"altered signature", flipped, 403, "storage.access_denied"},
        {"another key's link", "/storage/" + other + query, 403, "storage.access_denied"},
        {"longer expiry",
         "/storage/" + key + "?expires=" + std::to_string(nowSeconds() + 999999) +
             query.substr(query.find("&signature")),
         403, "storage.access_denied"},
        {"another secret", storage::AccessUrlSigner("another secret").sign(key, nowSeconds() + 60), 403,
         "storage.access_denied"},
        {"no signature", "/storage/" + key, 403, "storage.access_denied"},
        {"nothing stored", signer.sign("attachments/7/00/none.txt", nowSeconds() + 60), 404,
         "storage.object_not_found"},
    };
    for (const auto& c : cases) {
        const auto answer = storage_.get(c.target);
        EXPECT_EQ(answer.status, c.status) << c.label << ": " << answer.body;
        EXPECT_EQ(codeOf(answer), c.code) << c.label;
    }
    // The untouched link still works, so the refusals above come from the changes made to it.
    EXPECT_EQ(storage_.get(good).body, "hello");
}

}  // namespace
