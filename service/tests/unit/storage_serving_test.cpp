/*
 * Drives the storage routes of a test server by request and checks status, headers and body.
 * Objects first go in through a presigned upload by StorageServer::store, which returns the object
 * key. One test reads them back through an access URL, the other asks for crafted paths directly.
 * Both loop over a case table and name the failing case in the message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "storage_test_support.h"

namespace {

using namespace parlune::service;

class StorageServing : public ::testing::Test {
  protected:
    std::string read(const std::string& key) {
        // The access URL is absolute, while the test server is asked by path and query, so target
        // cuts the public origin off.
        return storage_.target(storage_.uploads().accessUrl(key, std::chrono::seconds(60)));
    }
    testkit::StorageServer storage_;
};

TEST_F(StorageServing, OnlyMediaThatRunsNoScriptIsShownInline) {
    const struct {
        std::string fileName;
        std::string contentType;
        std::string disposition;
    } cases[] = {
        {"page.html", "text/html", "attachment"},  {"logo.svg", "image/svg+xml", "attachment"},
        {"notes.txt", "text/plain", "attachment"}, {"photo.png", "image/png", "inline"},
        {"clip.webm", "video/webm", "inline"},
    };
    for (const auto& c : cases) {
        const auto key =
            storage_.store("attachments/7", c.fileName, c.contentType, "<script>alert(1)</script>");
        const auto answer = storage_.get(read(key));
        ASSERT_EQ(answer.status, 200U) << c.fileName;
        EXPECT_EQ(answer.header("content-type"), c.contentType) << c.fileName;
        EXPECT_TRUE(
            answer.header("content-disposition").starts_with(c.disposition + "; filename=\"" + c.fileName))
            << answer.header("content-disposition");
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff") << c.fileName;  // exactly once
        EXPECT_NE(answer.header("content-security-policy").find("sandbox"), std::string::npos) << c.fileName;
    }
}

TEST_F(StorageServing, TraversalAttemptsNeverReachAFile) {
    // The storage secret lies beside the objects folder; a real object gives the attempts a target.
    const std::string secret = storage_.config().storageSecret;
    const auto key = storage_.store("avatars/3", "me.png", "image/png", "png", true);
    // Fetched by plain path, without an access URL. The 200 proves the route does serve this
    // object, so the refusals below are not just an empty store.
    ASSERT_EQ(storage_.get("/storage/" + key).status, 200U);

    const struct {
        std::string target;
        unsigned status;
    } cases[] = {
        {"/storage/../storage-secret", 400},
        {"/storage/public/../../storage-secret", 400},
        {"/storage/%2e%2e/%2e%2e/storage-secret", 400},
        {"/storage/public/..%2f..%2fstorage-secret", 400},
        {"/storage/public%2Favatars/3/x/me.png", 400},
        {"/storage/public/avatars%5C3/x/me.png", 400},
        {"/storage/public/avatars/3/x/me.png%00.txt", 400},
        {"/storage/public/./avatars/3/x/me.png", 400},
        {"/storage/public/avatars\\3/x/me.png", 404},
        {"/storage/public//avatars/3", 404},
        {"/storage/", 404},
        {"/storage/" + key + "/..", 400},
    };
    for (const auto& c : cases) {
        const auto answer = storage_.get(c.target);
        EXPECT_EQ(answer.status, c.status) << c.target << ": " << answer.body;
        EXPECT_EQ(answer.body.find(secret), std::string::npos) << c.target;
        // The JSON type marks an error answer; a served me.png would come as image/png.
        EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8") << c.target;
    }
}

}  // namespace
