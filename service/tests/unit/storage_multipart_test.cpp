/*
 * Checks the form-data parser in both ways it can be driven: parseFormData over a complete body,
 * and FormDataReader fed in pieces through readInPieces. Two captured bodies supply realistic
 * input, and the streaming test takes the whole-body result as its reference, so both ways must
 * agree. The other tests are mostly tables of small inputs, each pairing one quirk or fault with
 * the decoded value or the MultipartError expected for it. Parsed contents are views into the
 * body, so each body is kept in a named string while its parts are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "storage/multipart.h"

namespace parlune::service::storage {
namespace {

using namespace std::string_literals;

// Captured from the desktop host's upload (QHttpMultiPart): quoted boundary, MIME-Version beside it.
constexpr std::string_view kQtContentType =
    R"(multipart/form-data; boundary="boundary_.oOo._5PY53JIIERrbiYx3ccRF9mUVByihJQRt")";
// Each delimiter is "--" plus the boundary, and the last one has "--" after it as well. The line
// break before a delimiter belongs to the delimiter, so the file content ends with the break after
// "--not-a-boundary" and not with the empty line that follows.
const std::string kQtBody =
    "--boundary_.oOo._5PY53JIIERrbiYx3ccRF9mUVByihJQRt\r\n"
    "Content-Disposition: form-data; name=\"key\"\r\n"
    "\r\n"
    "attachments/0123/report.pdf\r\n"
    "--boundary_.oOo._5PY53JIIERrbiYx3ccRF9mUVByihJQRt\r\n"
    "Content-Disposition: form-data; name=\"Content-Type\"\r\n"
    "\r\n"
    "application/pdf\r\n"
    "--boundary_.oOo._5PY53JIIERrbiYx3ccRF9mUVByihJQRt\r\n"
    "Content-Disposition: form-data; name=\"file\"; filename=\"Q%22uote.pdf\"\r\n"
    "Content-Type: application/pdf\r\n"
    "\r\n"
    "%PDF-1.4\r\n"
    "--not-a-boundary\r\n"
    "\r\n"
    "--boundary_.oOo._5PY53JIIERrbiYx3ccRF9mUVByihJQRt--\r\n";

// Captured from Chromium's fetch() with a FormData: unquoted boundary, binary file content.
constexpr std::string_view kChromiumContentType =
    "multipart/form-data; boundary=----WebKitFormBoundary0zD3hCfoyvrBjxnj";
// The boundary itself begins with four dashes, which makes six with the delimiter's own two. The
// file bytes contain a line break of their own, so a parser cannot end the content at the first
// one.
const std::string kChromiumBody =
    "------WebKitFormBoundary0zD3hCfoyvrBjxnj\r\n"
    "Content-Disposition: form-data; name=\"key\"\r\n"
    "\r\n"
    "attachments/0123/photo.png\r\n"
    "------WebKitFormBoundary0zD3hCfoyvrBjxnj\r\n"
    "Content-Disposition: form-data; name=\"Content-Type\"\r\n"
    "\r\n"
    "image/png\r\n"
    "------WebKitFormBoundary0zD3hCfoyvrBjxnj\r\n"
    "Content-Disposition: form-data; name=\"file\"; filename=\"a%22b%0D%0Ac.png\"\r\n"
    "Content-Type: image/png\r\n"
    "\r\n"
    "\x89PNG\r\n\x1a\n\r\n"
    "------WebKitFormBoundary0zD3hCfoyvrBjxnj--\r\n";

TEST(StorageMultipart, ParsesTheDesktopHostsBody) {
    const auto parts = parseFormData(kQtContentType, kQtBody);
    // The message is only evaluated when the assertion fails, so error() is never read from a
    // successful result.
    ASSERT_TRUE(parts) << describe(parts.error());
    ASSERT_EQ(parts->size(), 3U);
    EXPECT_EQ((*parts)[0].name, "key");
    EXPECT_EQ((*parts)[0].content, "attachments/0123/report.pdf");
    // No file name at all, as opposed to an empty one, is what sets a plain field apart from a
    // file.
    EXPECT_FALSE((*parts)[0].fileName);
    EXPECT_EQ((*parts)[1].name, "Content-Type");
    EXPECT_EQ((*parts)[1].content, "application/pdf");
    EXPECT_EQ((*parts)[2].name, "file");
    // The body carries the quote as %22, which is decoded here.
    EXPECT_EQ((*parts)[2].fileName, "Q\"uote.pdf");
    EXPECT_EQ((*parts)[2].contentType, "application/pdf");
    // A line that looks like a boundary but is not the boundary stays content.
    EXPECT_EQ((*parts)[2].content, "%PDF-1.4\r\n--not-a-boundary\r\n");
    // The content views into the body, it is not copied.
    EXPECT_GE((*parts)[2].content.data(), kQtBody.data());
    // Together with the line above, this places the content's start inside the body's own buffer;
    // a copy would lie elsewhere. It follows that the body must outlive the parts.
    EXPECT_LT((*parts)[2].content.data(), kQtBody.data() + kQtBody.size());
}

TEST(StorageMultipart, ParsesChromiumsBody) {
    const auto parts = parseFormData(kChromiumContentType, kChromiumBody);
    ASSERT_TRUE(parts) << describe(parts.error());
    ASSERT_EQ(parts->size(), 3U);
    const FormPart* file = findPart(*parts, "file");
    ASSERT_NE(file, nullptr);
    // %22, %0D and %0A are decoded, so a file name can contain real line breaks and must be
    // cleaned before it goes into a header.
    EXPECT_EQ(file->fileName, "a\"b\r\nc.png");
    EXPECT_EQ(file->contentType, "image/png");
    EXPECT_EQ(file->content, "\x89PNG\r\n\x1a\n"s);
    EXPECT_EQ(findPart(*parts, "key")->content, "attachments/0123/photo.png");
    // An unknown name gives null, so a caller has to check before it reads the part.
    EXPECT_EQ(findPart(*parts, "missing"), nullptr);
}

// Pairs the header fields delivered when a part starts with a string of its own for the content.
// The content arrives in pieces, and each has to be copied before the buffer it was read from is
// trimmed.
struct StreamedPart {
    FormPart part;
    std::string content;
};

// What readInPieces gathers: the parts in order of arrival, plus the high-water mark of its
// buffer.
struct StreamedForm {
    std::vector<StreamedPart> parts;
    std::size_t mostHeld = 0;  // the most body bytes the caller had to keep at once
};

// Feeds `body` to a reader in pieces of `pieceSize`, as a connection delivers it, keeping only what the
// reader has not consumed.
std::expected<StreamedForm, MultipartError> readInPieces(std::string_view contentType, std::string_view body,
                                                         std::size_t pieceSize) {
    // An unusable content type is reported before any of the body is fed.
    auto reader = FormDataReader::open(contentType);
    if (!reader) return std::unexpected(reader.error());
    StreamedForm form;
    std::string held;
    std::size_t fed = 0;
    // The loop ends only at End or at an error, so the reader must give one of them once it has
    // been told that the body is complete.
    while (true) {
        // The second argument says that nothing more will come. It lets the reader tell a cut-off
        // body from one still on its way; for an empty body it is true from the first call.
        auto event = reader->next(held, fed == body.size());
        if (!event) return std::unexpected(event.error());
        switch (event->kind) {
            case FormEvent::Kind::PartStart:
                form.parts.push_back({std::move(event->part), {}});
                break;
            case FormEvent::Kind::Content:
                // Relies on the reader announcing a part before delivering its content; back() on
                // an empty list is undefined.
                form.parts.back().content += event->content;
                break;
            case FormEvent::Kind::PartEnd:
                break;
            case FormEvent::Kind::End:
                return form;
            case FormEvent::Kind::NeedMore:
                // Consumed bytes go before the next piece is added, so mostHeld measures only what
                // really has to be kept. With 10 bytes held, 6 consumed and a piece of 7, the
                // buffer grows to 11 and not to 17.
                held.erase(0, event->consumed);
                held += body.substr(fed, pieceSize);
                // Capped at the body's end, so the comparison with body.size() above becomes true
                // exactly. For 10 bytes in pieces of 4, fed goes 4, 8, 10. Going past the end
                // would also make substr throw.
                fed += std::min(pieceSize, body.size() - fed);
                form.mostHeld = std::max(form.mostHeld, held.size());
                // Skips the erase after the switch, which would drop the consumed count a second
                // time, now from unread bytes.
                continue;
        }
        // Comes after the switch because the event's content may point into this buffer and is
        // copied out there first.
        held.erase(0, event->consumed);
    }
}

TEST(StorageMultipart, ReadsABodyAsItArrivesHoldingLittleOfIt) {
    // A large file whose content keeps almost forming the boundary, so pieces often end inside a near
    // match.
    std::string file;
    while (file.size() < 100'000) file += "\r\n------WebKitFormBoundary0zD3hCfoyvrBjxn!\r\n--";
    // Keeps the captured fields and the file's headers, and swaps the image bytes for the
    // generated content. Its lines differ from the real delimiter only in the last character, "!"
    // in place of "j", so a match can be rejected only at its very end.
    const std::string body = kChromiumBody.substr(0, kChromiumBody.find("\x89PNG")) + file + "\r\n" +
                             "------WebKitFormBoundary0zD3hCfoyvrBjxnj--\r\n";
    const auto whole = parseFormData(kChromiumContentType, body);
    ASSERT_TRUE(whole) << describe(whole.error());
    ASSERT_EQ(whole->size(), 3U);
    // The reference itself is checked first, so that agreeing with it below means something.
    ASSERT_EQ(whole->back().content, file);

    // One byte at a time splits every token. The repeated text is 46 bytes long and shares no
    // factor with 7, so pieces of 7 cut it at each possible offset in turn. A piece of 4096 holds
    // dozens of near matches at once.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(pieceSize);
        const auto streamed = readInPieces(kChromiumContentType, body, pieceSize);
        ASSERT_TRUE(streamed) << describe(streamed.error());
        ASSERT_EQ(streamed->parts.size(), whole->size());
        for (std::size_t i = 0; i < whole->size(); ++i) {
            EXPECT_EQ(streamed->parts[i].part.name, (*whole)[i].name);
            EXPECT_EQ(streamed->parts[i].part.fileName, (*whole)[i].fileName);
            EXPECT_EQ(streamed->parts[i].part.contentType, (*whole)[i].contentType);
            EXPECT_EQ(streamed->parts[i].content, (*whole)[i].content);
        }
        // A piece and at most one header block: never the file.
        EXPECT_LE(streamed->mostHeld, pieceSize + MultipartLimits{}.maxHeaderBytes + 4);
    }
    // Cut short, the stream fails as the whole body does.
    const auto cut = readInPieces(kChromiumContentType, body.substr(0, body.size() / 2), 4096);
    // Half of the body ends inside the file content, as the file makes up nearly all of it.
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error(), MultipartError::MissingFinalBoundary);
}

// The type and the parameter names match in any case, spaces around semicolons are allowed, and a
// quoted value may contain spaces. An empty expected boundary marks a row that must be refused.
TEST(StorageMultipart, FindsTheBoundaryAmongParameters) {
    const struct {
        std::string_view contentType;
        std::string_view boundary;
    } cases[] = {
        {"multipart/form-data; boundary=abc", "abc"},
        {"multipart/form-data;boundary=abc", "abc"},
        {R"(Multipart/Form-Data; charset=utf-8; BOUNDARY="a b:c"; x=y)", "a b:c"},
        {R"(multipart/form-data; boundary="q\"x"; charset=utf-8)", ""},  // '"' is no boundary character
        {"multipart/form-data ; boundary=abc ;", "abc"},
    };
    for (const auto& c : cases) {
        const auto boundary = formDataBoundary(c.contentType);
        if (c.boundary.empty()) {
            EXPECT_FALSE(boundary) << c.contentType;
        } else {
            ASSERT_TRUE(boundary) << c.contentType;
            EXPECT_EQ(*boundary, c.boundary) << c.contentType;
        }
    }
}

// NotFormData covers headers of another type and headers that cannot be parsed; BadBoundary covers
// readable form-data headers whose boundary is missing, empty or given twice. Hence an unquoted
// empty value and a quoted empty one give different errors.
TEST(StorageMultipart, RefusesBadContentTypes) {
    const struct {
        std::string_view contentType;
        MultipartError error;
    } cases[] = {
        {"application/json", MultipartError::NotFormData},
        {"multipart/mixed; boundary=abc", MultipartError::NotFormData},
        {"multipart/form-data", MultipartError::BadBoundary},
        {"multipart/form-data; boundary=", MultipartError::NotFormData},
        {"multipart/form-data; boundary=\"\"", MultipartError::BadBoundary},
        {"multipart/form-data; boundary=a; boundary=b", MultipartError::BadBoundary},
        {"multipart/form-data; boundary=\"unterminated", MultipartError::NotFormData},
        {"multipart/form-data; boundary=abc\r\nX: y", MultipartError::NotFormData},
    };
    for (const auto& c : cases) {
        const auto boundary = formDataBoundary(c.contentType);
        ASSERT_FALSE(boundary) << c.contentType;
        EXPECT_EQ(boundary.error(), c.error) << c.contentType;
    }
    // One character over the 70 that the MIME standard allows for a boundary.
    EXPECT_FALSE(formDataBoundary("multipart/form-data; boundary=" + std::string(71, 'a')));
}

// Two ways of escaping are undone: %22, %0D and %0A as browsers write them, and a backslash before
// a quote or another backslash. Everything else stays as sent, so "50%25 off %41.txt" keeps its
// percent signs and "C:\dir\x.txt" its backslashes. A semicolon inside quotes does not end the
// parameter.
TEST(StorageMultipart, DecodesEscapedNames) {
    const struct {
        std::string_view disposition;
        std::string_view name;
        std::string_view fileName;
    } cases[] = {
        {R"(form-data; name="a%22b"; filename="x%0D%0Ay.txt")", "a\"b", "x\r\ny.txt"},
        {R"(form-data; name="a\"b"; filename="c\\d.txt")", "a\"b", "c\\d.txt"},
        {R"(form-data; name="f"; filename="50%25 off %41.txt")", "f", "50%25 off %41.txt"},
        {R"(form-data; name="f"; filename="C:\dir\x.txt")", "f", "C:\\dir\\x.txt"},
        {R"(FORM-DATA; Name=f; FileName="résumé.pdf")", "f", "résumé.pdf"},
        {R"(form-data; filename="a;b.txt"; name="f")", "f", "a;b.txt"},
    };
    for (const auto& c : cases) {
        // The body stops right after the closing "--", which shows that no line break is needed
        // there.
        const std::string body =
            "--b\r\nContent-Disposition: " + std::string(c.disposition) + "\r\n\r\nx\r\n--b--";
        const auto parts = parseFormData("multipart/form-data; boundary=b", body);
        ASSERT_TRUE(parts) << c.disposition << ": " << describe(parts.error());
        ASSERT_EQ(parts->size(), 1U);
        EXPECT_EQ(parts->front().name, c.name) << c.disposition;
        EXPECT_EQ(parts->front().fileName, c.fileName) << c.disposition;
    }
}

// Text before the first delimiter and after the last is skipped, and spaces may follow a delimiter
// on its line. The first part is empty because its header block is followed at once by the line
// break that belongs to the next delimiter.
TEST(StorageMultipart, AcceptsPreambleEpilogueAndEmptyContent) {
    const std::string body =
        "preamble\r\n--b  \r\nContent-Disposition: form-data; name=\"a\"\r\ncontent-type: text/plain\r\n\r\n"
        "\r\n--b\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\nvalue\r\n--b--\r\nepilogue";
    const auto parts = parseFormData("multipart/form-data; boundary=b", body);
    ASSERT_TRUE(parts) << describe(parts.error());
    ASSERT_EQ(parts->size(), 2U);
    EXPECT_EQ((*parts)[0].content, "");
    EXPECT_EQ((*parts)[0].contentType, "text/plain");
    EXPECT_EQ((*parts)[1].content, "value");
}

// Each body breaks one rule, and the expected error shows where parsing stops. "--b" at the very
// end counts as cut off, since "--" or a line break could still have followed, while "--bx" can no
// longer become a delimiter. The row with a NUL needs the "s" suffix: as a plain literal it would
// end at that byte and test a shorter body.
TEST(StorageMultipart, RefusesMalformedBodies) {
    // Brings its own line break, so a row can put another header straight after it or end the
    // header block with one more break.
    const std::string disposition = "Content-Disposition: form-data; name=\"a\"\r\n";
    const struct {
        std::string label;
        std::string body;
        MultipartError error;
    } cases[] = {
        {"no boundary at all", "hello", MultipartError::MissingFirstBoundary},
        {"no final boundary", "--b\r\n" + disposition + "\r\nvalue\r\n",
         MultipartError::MissingFinalBoundary},
        {"truncated in the headers", "--b\r\nContent-Disp", MultipartError::MissingFinalBoundary},
        {"ends after a delimiter", "--b\r\n" + disposition + "\r\nv\r\n--b",
         MultipartError::MissingFinalBoundary},
        {"junk after a delimiter", "--b\r\n" + disposition + "\r\nv\r\n--bx\r\n--b--",
         MultipartError::BadDelimiter},
        {"no headers", "--b\r\n\r\nvalue\r\n--b--", MultipartError::BadDisposition},
        {"no disposition", "--b\r\nContent-Type: text/plain\r\n\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"no name", "--b\r\nContent-Disposition: form-data; filename=\"x\"\r\n\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"two names", "--b\r\nContent-Disposition: form-data; name=a; name=b\r\n\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"not form-data", "--b\r\nContent-Disposition: attachment; name=a\r\n\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"two dispositions", "--b\r\n" + disposition + disposition + "\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"unterminated quote", "--b\r\nContent-Disposition: form-data; name=\"a\r\n\r\nv\r\n--b--",
         MultipartError::BadDisposition},
        {"folded header", "--b\r\n" + disposition + " folded\r\n\r\nv\r\n--b--", MultipartError::BadHeader},
        {"bare LF in a header", "--b\r\nContent-Disposition: form-data; name=a\nX: y\r\n\r\nv\r\n--b--",
         MultipartError::BadHeader},
        {"NUL in a header", "--b\r\nContent-Disposition: form-data; name=\"a\0b\"\r\n\r\nv\r\n--b--"s,
         MultipartError::BadHeader},
        {"header without colon", "--b\r\n" + disposition + "nonsense\r\n\r\nv\r\n--b--",
         MultipartError::BadHeader},
        {"headers too long",
         "--b\r\n" + disposition + "X-Pad: " + std::string(5000, 'p') + "\r\n\r\nv\r\n--b--",
         MultipartError::HeadersTooLong},
        {"headers without end", "--b\r\n" + disposition + std::string(5000, 'p'),
         MultipartError::HeadersTooLong},
    };
    for (const auto& c : cases) {
        const auto parts = parseFormData("multipart/form-data; boundary=b", c.body);
        ASSERT_FALSE(parts) << c.label;
        EXPECT_EQ(parts.error(), c.error) << c.label << ": " << describe(parts.error());
    }
}

// The limit is inclusive: four parts pass with a maximum of 4 and fail with 3. The parts share one
// name, so repeated fields are accepted as well.
TEST(StorageMultipart, LimitsThePartCount) {
    std::string body;
    // The break after each "v" belongs to the delimiter that follows, whether that is the next
    // part's or the final one.
    for (int i = 0; i < 4; ++i) body += "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nv\r\n";
    body += "--b--\r\n";
    EXPECT_TRUE(parseFormData("multipart/form-data; boundary=b", body, MultipartLimits{.maxParts = 4}));
    const auto refused =
        parseFormData("multipart/form-data; boundary=b", body, MultipartLimits{.maxParts = 3});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), MultipartError::TooManyParts);
}

}  // namespace
}  // namespace parlune::service::storage
