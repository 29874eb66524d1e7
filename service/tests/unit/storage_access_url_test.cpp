/*
 * Checks the two halves of handing out stored objects: signed links that grant one key for a
 * limited time, and the response headers an object is served with. Links are signed and verified
 * against a time passed in as an argument, so expiry is tested without waiting. The header tests
 * go from single decisions, inline or not and how a file name is written, to the full header list
 * that combines them.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/access_url.h"
#include "storage/serving_headers.h"

namespace parlune::service::storage {
namespace {

// A fixed clock. The literal links below spell out 1800000300, which is this value plus 300, as
// well as the key, so changing either constant means changing those texts too.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::string_view kKey = "attachments/0a1b/report.pdf";

// Fixes the end of the validity: 299 seconds in, the link still works; at exactly 300 it has
// expired.
TEST(StorageAccessUrl, SignedLinkGrantsItsKeyUntilItExpires) {
    const AccessUrlSigner signer("service-secret");
    const std::string target = signer.sign(kKey, kNow + 300);
    EXPECT_TRUE(target.starts_with("/storage/attachments/0a1b/report.pdf?expires=1800000300&signature="));

    const auto granted = signer.verify(target, kNow);
    ASSERT_TRUE(granted) << describe(granted.error());
    // Verifying gives back the bare key, without the "/storage/" prefix and the query.
    EXPECT_EQ(*granted, kKey);
    EXPECT_TRUE(signer.verify(target, kNow + 299));
    EXPECT_EQ(signer.verify(target, kNow + 300).error(), AccessUrlError::Expired);
}

// BadSignature stands for a well-formed link whose signature does not match its key and expiry,
// Malformed for a link whose shape is already refused. The last row shows which comes first: its
// expiry of 1 is long past at kNow, yet the answer is Malformed and not Expired.
TEST(StorageAccessUrl, RefusesTamperedAndForeignLinks) {
    const AccessUrlSigner signer("service-secret");
    const std::string good = signer.sign(kKey, kNow + 300);
    // "signature=" is 10 characters long and the signature is the last parameter, so the rest of
    // the link is the signature alone.
    const std::string signature = good.substr(good.find("signature=") + 10);
    const std::string otherKey = signer.sign("attachments/0a1b/other.pdf", kNow + 300);

    const struct {
        std::string label;
        std::string target;
        AccessUrlError error;
    } cases[] = {
        {"other key, same signature",
         "/storage/attachments/0a1b/other.pdf?expires=1800000300&signature=" + signature,
         AccessUrlError::BadSignature},
        {"later expiry", "/storage/attachments/0a1b/report.pdf?expires=1900000000&signature=" + signature,
         AccessUrlError::BadSignature},
        {"other secret", AccessUrlSigner("other-secret").sign(kKey, kNow + 300),
         AccessUrlError::BadSignature},
        {"upper-case signature",
         "/storage/attachments/0a1b/report.pdf?expires=1800000300&signature=" + std::string(64, 'A'),
         AccessUrlError::BadSignature},
        {"no signature", "/storage/attachments/0a1b/report.pdf?expires=1800000300",
         AccessUrlError::Malformed},
        {"no expiry", "/storage/attachments/0a1b/report.pdf?signature=" + signature,
         AccessUrlError::Malformed},
        {"two expiries", good + "&expires=1900000000", AccessUrlError::Malformed},
        {"negative expiry", "/storage/attachments/0a1b/report.pdf?expires=-1&signature=" + signature,
         AccessUrlError::Malformed},
        {"traversal in the path",
         "/storage/attachments/../../etc/passwd?expires=1800000300&signature=" + signature,
         AccessUrlError::Malformed},
        {"encoded traversal", "/storage/%2e%2e/x?expires=1800000300&signature=" + signature,
         AccessUrlError::Malformed},
        {"other prefix", "/files/attachments/0a1b/report.pdf?expires=1800000300&signature=" + signature,
         AccessUrlError::Malformed},
        {"not a path", "http://evil/storage/a?expires=1&signature=" + signature, AccessUrlError::Malformed},
    };
    for (const auto& c : cases) {
        const auto granted = signer.verify(c.target, kNow);
        // Has to stop the test here, because reading error() from a result that holds a value is
        // undefined.
        ASSERT_FALSE(granted) << c.label;
        EXPECT_EQ(granted.error(), c.error) << c.label;
    }
    // The counterpart to the first row: other.pdf is accepted with its own signature, so that row
    // was refused for the borrowed one and not for its path.
    EXPECT_TRUE(signer.verify(otherKey, kNow));
}

// Types compare without regard to case and parameters are ignored, so "IMAGE/JPEG" and
// "image/webp; q=1" pass. SVG is an image type but can carry script, so it is refused. An empty
// type, a missing subtype and a line break all fall to the refusing side.
TEST(StorageServingHeaders, OnlyScriptFreeMediaIsShownInline) {
    const struct {
        std::string_view contentType;
        bool inlineAllowed;
    } cases[] = {
        {"image/png", true},
        {"IMAGE/JPEG", true},
        {"image/webp; q=1", true},
        {"audio/ogg", true},
        {"video/mp4", true},
        {"image/svg+xml", false},
        {"text/html", false},
        {"application/pdf", false},
        {"application/xhtml+xml", false},
        {"text/plain", false},
        {"image/png\r\nX: y", false},
        {"", false},
        {"image/", false},
        {"application/octet-stream", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeInline(c.contentType), c.inlineAllowed) << c.contentType;
}

// The name is written twice: a quoted ASCII form and a percent-encoded UTF-8 form. In "résumé.pdf"
// each é is two bytes, giving "__" in the first and "%C3%A9" in the second. Quotes, line breaks
// and the direction override U+202E are dropped, since they could end the value, start a new
// header or disguise the extension. Backslashes and invalid bytes become "_" in both forms, and a
// name with nothing left becomes "file".
TEST(StorageServingHeaders, DispositionCannotBeBrokenOpen) {
    const struct {
        std::string_view fileName;
        bool asInline;
        std::string_view expected;
    } cases[] = {
        {"photo.png", true, R"(inline; filename="photo.png"; filename*=UTF-8''photo.png)"},
        {"a\".html", false, R"(attachment; filename="a.html"; filename*=UTF-8''a.html)"},
        {"x\r\nSet-Cookie: y", false,
         R"(attachment; filename="xSet-Cookie: y"; filename*=UTF-8''xSet-Cookie%3A%20y)"},
        {"résumé.pdf", false,
         R"(attachment; filename="r__sum__.pdf"; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf)"},
        {"..\\..\\boot.ini", false,
         R"(attachment; filename=".._.._boot.ini"; filename*=UTF-8''.._.._boot.ini)"},
        {"evil\u202Egnp.exe", false, R"(attachment; filename="evilgnp.exe"; filename*=UTF-8''evilgnp.exe)"},
        {"50% off;.txt", false,
         R"(attachment; filename="50_ off;.txt"; filename*=UTF-8''50%25%20off%3B.txt)"},
        {"\xff\xfe.txt", false, R"(attachment; filename="__.txt"; filename*=UTF-8''__.txt)"},
        {" \r\n\"", false, R"(attachment; filename="file"; filename*=UTF-8''file)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contentDispositionFor(c.fileName, c.asInline), c.expected) << c.fileName;
    }
}

TEST(StorageServingHeaders, EveryObjectIsSandboxedAndNotSniffed) {
    const auto html = servingHeaders("text/html", "page.html");
    // Compared as an ordered list; the checks below read the type at index 0 and the disposition
    // at index 1 and depend on this order.
    const std::vector<std::pair<std::string, std::string>> expectedHtml = {
        {"Content-Type", "text/html"},
        {"Content-Disposition", R"(attachment; filename="page.html"; filename*=UTF-8''page.html)"},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox"},
    };
    EXPECT_EQ(html, expectedHtml);

    const auto image = servingHeaders("image/png", "p.png");
    EXPECT_EQ(image[1].second, R"(inline; filename="p.png"; filename*=UTF-8''p.png)");

    const auto broken = servingHeaders("image/png\r\nSet-Cookie: y", "p.png");
    // The broken type is replaced and not trimmed to "image/png", so the object also loses its
    // inline display and no part of the injected header reaches the answer.
    EXPECT_EQ(broken[0].second, "application/octet-stream");
    EXPECT_TRUE(broken[1].second.starts_with("attachment;"));
}

}  // namespace
}  // namespace parlune::service::storage
