/*
 * Checks uploadPresignedPost by posting to a local canned server and taking the received multipart
 * body apart again. upload() sends and waits for the answer, and formParts() splits the recorded
 * request, so the tests compare the bytes that arrived. They pin that fields come first in their
 * given order and the file last, that names cannot add header lines, and that bad addresses and
 * media types fail with their own messages. The status mapping and the media type check are also
 * tested directly, where edge cases need no server.
 */
#include <gtest/gtest.h>

#include "transfer/media_type.h"
#include "transfer/upload.h"
#include "transfer_test_support.h"

namespace parlune::transfer {
namespace {

using transfer_test::CannedHttpServer;
using transfer_test::makeProbe;
using transfer_test::ReceivedRequest;
using transfer_test::waitForAnswer;

using Fields = QList<std::pair<QString, QString>>;

struct FormPart {
    QList<QByteArray> headerLines;
    QByteArray content;
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : headerLines) {
            // The match is exact in case and expects one space after the colon, unlike
            // ReceivedRequest::header, which ignores case. An absent header gives an empty array,
            // just like one without a value.
            if (line.startsWith(name + ": ")) return line.mid(name.size() + 2);
        }
        return {};
    }
};

// Splits a multipart/form-data body into its parts, in order.
QList<FormPart> formParts(const ReceivedRequest& request) {
    QByteArray boundary = request.header("Content-Type");
    // The 9 is the length of "boundary=".
    boundary = boundary.mid(boundary.indexOf("boundary=") + 9);
    // A boundary may be quoted in the header, but the quotes are not part of the delimiter in the
    // body.
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;

    QList<FormPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        const qsizetype start = pos + delimiter.size();
        // Two hyphens straight after a delimiter mark the end of the whole body.
        if (body.mid(start, 2) == "--") break;
        // The line break before a delimiter belongs to the delimiter, not to the content.
        // Searching for both together keeps the content's own bytes intact, including line breaks
        // at its end.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0) break;
        // Skips the line break after the delimiter and stops before the next one. With boundary B
        // and a body of "--B\r\nH\r\n\r\nx\r\n--B--", start is 3 and next is 11, so the part is
        // the 6 bytes from 5: "H\r\n\r\nx".
        const QByteArray part = body.mid(start + 2, next - start - 2);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        parts.append({part.left(headEnd).split('\n'), part.mid(headEnd + 4)});
        // Splitting at '\n' alone leaves a '\r' on each line but the last, which trimming removes.
        for (QByteArray& line : parts.back().headerLines) line = line.trimmed();
        // Steps over the line break so that pos is again at the delimiter's first hyphen; in the
        // example above it becomes 13.
        pos = next + 2;
    }
    return parts;
}

class UploadPresignedPost : public ::testing::Test {
  protected:
    std::shared_ptr<transfer_test::AnswerProbe> upload(const QString& url, const Fields& fields,
                                                       const QString& fileName, const QByteArray& bytes) {
        auto [probe, reply] = makeProbe();
        uploadPresignedPost(url, fields, fileName, bytes, reply);
        EXPECT_TRUE(waitForAnswer(probe));
        EXPECT_EQ(probe->calls, 1);
        return probe;
    }
    QString uploadUrl() const { return server.url(QStringLiteral("/bucket")).toString(); }

    CannedHttpServer server;
};

TEST_F(UploadPresignedPost, PostsTheFieldsThenTheFile) {
    server.route("/bucket", {204, {}, {}, {}});
    const char raw[] = "\x89PNG\r\n\x1a\n\0\xff binary";
    // The content holds a zero byte, so its length is taken from the array, less the terminator.
    // Converting the bare pointer would stop at that zero.
    const QByteArray bytes(raw, sizeof raw - 1);
    const Fields fields = {
        {"key", "uploads/ayşe/photo 1.png"}, {"Content-Type", "image/png"}, {"x-amz-signature", "abc=="}};

    const auto probe = upload(uploadUrl(), fields, QStringLiteral("photo 1.png"), bytes);

    ASSERT_TRUE(probe->answer->has_value()) << probe->answer->error().toStdString();
    EXPECT_TRUE(probe->answer->value().isNull());
    ASSERT_EQ(server.requests().size(), 1);
    const ReceivedRequest& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));

    const QList<FormPart> parts = formParts(request);
    // Three fields and the file.
    ASSERT_EQ(parts.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].header("Content-Disposition"),
                  "form-data; name=\"" + fields[i].first.toUtf8() + "\"");
        EXPECT_EQ(parts[i].content, fields[i].second.toUtf8());
        // A single header line means that a plain field carries its Content-Disposition and no
        // media type.
        EXPECT_EQ(parts[i].headerLines.size(), 1);
    }
    EXPECT_EQ(parts[3].header("Content-Disposition"), "form-data; name=\"file\"; filename=\"photo 1.png\"");
    EXPECT_EQ(parts[3].header("Content-Type"), "image/png");
    EXPECT_EQ(parts[3].content, bytes);
}

TEST_F(UploadPresignedPost, PicksTheFileMediaTypeByExactFieldName) {
    server.route("/bucket", {204, {}, {}, {}});
    // Both "Content-Type" and "content-type" name the type, and the first spelling wins even when
    // it comes second in the list. The all-capitals spelling is not recognised, so that row's file
    // part has no type.
    const struct {
        Fields fields;
        QByteArray mediaType;  // empty: the file part has none
    } cases[] = {
        {{{"key", "k"}, {"content-type", "text/plain; charset=utf-8"}}, "text/plain; charset=utf-8"},
        {{{"content-type", "text/plain"}, {"Content-Type", "image/webp"}}, "image/webp"},
        {{{"CONTENT-TYPE", "image/gif"}, {"key", "k"}}, ""},
        {{{"key", "k"}}, ""},
    };
    for (const auto& [fields, mediaType] : cases) {
        const auto probe = upload(uploadUrl(), fields, QStringLiteral("a.bin"), "data");
        ASSERT_TRUE(probe->answer->has_value());
        // The server keeps the requests of all rows, so the newest one belongs to this row.
        const QList<FormPart> parts = formParts(server.requests().back());
        ASSERT_EQ(parts.size(), fields.size() + 1);
        EXPECT_EQ(parts.back().header("Content-Type"), mediaType);
        // The field that named the type is still sent as a field.
        EXPECT_EQ(parts.front().content, fields.front().second.toUtf8());
    }
}

TEST_F(UploadPresignedPost, InvalidMediaTypeSendsNothing) {
    for (const char* mediaType : {"", "image", "image/png\r\nX-Injected: yes", "image/png; charset"}) {
        const auto probe = upload(uploadUrl(), {{"Content-Type", QString::fromUtf8(mediaType)}},
                                  QStringLiteral("a.png"), "data");
        ASSERT_FALSE(probe->answer->has_value()) << mediaType;
        EXPECT_EQ(probe->answer->error(), QStringLiteral("Dosya türü yükleme isteğine eklenemedi."))
            << mediaType;
    }
    // No route is set, but the server records requests for unknown paths too, so an empty list
    // proves that nothing was sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UploadPresignedPost, HostileNamesCannotAddHeaders) {
    server.route("/bucket", {204, {}, {}, {}});
    // Copied as it stands, this name would close the quoted value, add a header line and end the
    // header block early. The quote, carriage return and line feed must become %22, %0D and %0A,
    // which leaves the rest as ordinary text inside the value.
    const QString fileName = QStringLiteral("evil\"\r\nX-Injected: yes\r\n\r\nname.txt");
    const Fields fields = {{QStringLiteral("a\"\r\nX-Field: yes"), QStringLiteral("value")}};

    const auto probe = upload(uploadUrl(), fields, fileName, "data");

    ASSERT_TRUE(probe->answer->has_value());
    const QList<FormPart> parts = formParts(server.requests().front());
    ASSERT_EQ(parts.size(), 2);
    // Compares the whole list instead of looking up one header, so an extra line would fail the
    // test.
    EXPECT_EQ(parts[0].headerLines,
              QList<QByteArray>{"Content-Disposition: form-data; name=\"a%22%0D%0AX-Field: yes\""});
    EXPECT_EQ(parts[0].content, "value");
    EXPECT_EQ(parts[1].headerLines,
              QList<QByteArray>{
                  "Content-Disposition: form-data; name=\"file\"; filename=\"evil%22%0D%0AX-Injected: "
                  "yes%0D%0A%0D%0Aname.txt\""});
    EXPECT_EQ(parts[1].content, "data");
}

TEST_F(UploadPresignedPost, ReportsTheStorageAnswer) {
    server.route("/too-big", {413, {}, "too large", {}});
    server.route("/forbidden", {403, {}, "<Error/>", {}});
    server.route("/broken", {500, {}, {}, {}});
    CannedHttpServer closed;
    const QString unreachable = closed.url(QStringLiteral("/bucket")).toString();
    closed.close();

    // 413 and 404 have messages of their own, while other failing statuses show their number. A
    // refused connection has no status and gets a separate message, and the last three rows fail
    // on the address itself.
    const struct {
        QString url;
        const char* error;
    } cases[] = {
        {server.url(QStringLiteral("/too-big")).toString(), "Dosya boyutu izin verilen sınırı aşıyor."},
        {server.url(QStringLiteral("/missing")).toString(), "Dosya depolama alanı hazır değil."},
        {server.url(QStringLiteral("/forbidden")).toString(), "Dosya yüklenemedi (403)."},
        {server.url(QStringLiteral("/broken")).toString(), "Dosya yüklenemedi (500)."},
        {unreachable, "Dosya depolama servisine güvenli bağlantı kurulamadı."},
        {QStringLiteral("no url at all"), "Geçersiz yükleme bağlantısı."},
        {QStringLiteral("https://"), "Geçersiz yükleme bağlantısı."},
        {QStringLiteral("ftp://storage.example.com/bucket"),
         "Yalnızca http veya https yükleme bağlantıları desteklenir."},
    };
    for (const auto& [url, error] : cases) {
        const auto probe = upload(url, {{"key", "k"}}, QStringLiteral("a.bin"), "data");
        ASSERT_FALSE(probe->answer->has_value()) << url.toStdString();
        EXPECT_EQ(probe->answer->error(), QString::fromUtf8(error)) << url.toStdString();
    }
}

TEST(UploadAnswerForStatus, MapsStatusesToAnswers) {
    // 200 and 299 are the ends of the success range; 199 and 300 in the table below are their
    // failing neighbours.
    for (const int success : {200, 201, 204, 299}) {
        const auto answer = uploadAnswerForStatus(success);
        ASSERT_TRUE(answer.has_value()) << success;
        EXPECT_TRUE(answer->isNull());
    }
    // A redirect such as 302 counts as a failure here.
    const struct {
        int status;
        const char* error;
    } failures[] = {
        {413, "Dosya boyutu izin verilen sınırı aşıyor."},
        {404, "Dosya depolama alanı hazır değil."},
        {403, "Dosya yüklenemedi (403)."},
        {500, "Dosya yüklenemedi (500)."},
        {302, "Dosya yüklenemedi (302)."},
        {199, "Dosya yüklenemedi (199)."},
        {300, "Dosya yüklenemedi (300)."},
    };
    for (const auto& [status, error] : failures) {
        const auto answer = uploadAnswerForStatus(status);
        ASSERT_FALSE(answer.has_value()) << status;
        EXPECT_EQ(answer.error(), QString::fromUtf8(error)) << status;
    }
}

TEST(IsValidMediaType, AcceptsTypeSubtypeAndParameters) {
    // Inside quotes a parameter value may hold spaces and semicolons, and an escaped quote does
    // not end it.
    for (const char* valid :
         {"image/png", "application/vnd.api+json", "text/plain; charset=utf-8", "text/plain;charset=UTF-8",
          "multipart/mixed; boundary=\"a b;c\"", "text/plain; a=1; b=\"x\\\"y\""}) {
        EXPECT_TRUE(isValidMediaType(QString::fromUtf8(valid))) << valid;
    }
    // Outer spaces are refused, not trimmed, and a semicolon must be followed by a complete
    // name=value pair. An unquoted value may not contain a space, and letters outside ASCII are
    // refused.
    for (const char* invalid :
         {"", "image", "image/", "/png", "image/png/x", "image png", " image/png", "image/png ", "image/png;",
          "image/png; charset", "image/png; =x", "image/png; a=\"open", "image/png\r\nX: y", "görsel/png",
          "image/png; a=b c"}) {
        EXPECT_FALSE(isValidMediaType(QString::fromUtf8(invalid))) << invalid;
    }
}

}  // namespace
}  // namespace parlune::transfer
