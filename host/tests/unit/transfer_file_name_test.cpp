#include <gtest/gtest.h>

#include <QChar>

#include "transfer/file_name.h"

namespace parlune::transfer {
namespace {

struct NameCase {
    const char16_t* proposed;
    const char16_t* expected;
};

TEST(SanitizeFileName, CleansProposedNames) {
    const NameCase cases[] = {
        {u"report.pdf", u"report.pdf"},
        {u"  report final.pdf \t", u"report final.pdf"},
        // Nothing usable left.
        {u"", u"parlune-ek"},
        {u" . - .. -- ", u"parlune-ek"},
        {u"...", u"parlune-ek"},
        {u"\u00A0\u3000", u"parlune-ek"},
        // Leading hyphens and full stops go, a trailing full stop goes, other hyphens stay.
        {u"-a-.", u"a-"},
        {u"--.hidden-file-", u"hidden-file-"},
        {u"a-b.txt..", u"a-b.txt"},
        // Reserved device names, judged on the stem before the last full stop.
        {u"con.txt", u"_con.txt"},
        {u"Com1", u"_Com1"},
        {u"nUl", u"_nUl"},
        {u"lpt9.log", u"_lpt9.log"},
        {u"con.tar.gz", u"con.tar.gz"},
        {u"console.txt", u"console.txt"},
        {u"com10", u"com10"},
        {u"com0", u"com0"},
        // Path and shell characters become underscores; control characters vanish.
        {u"a/b:c.txt", u"a_b_c.txt"},
        {u"\"*<>?\\|", u"_______"},
        {u"line\tone\nTwo\r.txt", u"lineoneTwo.txt"},
        {u"bell\u0007\u007F\u0085\u009F.txt", u"bell.txt"},
        // White space from the whole Unicode set, at both ends and freed up by removed controls.
        {u"\u00A0\u2003name.txt\u3000\u2029", u"name.txt"},
        {u"\u0001 -name.txt . \u0002", u"name.txt"},
        {u"inner\u00A0space.txt", u"inner\u00A0space.txt"},
        // Non-ASCII letters are kept, and are not folded onto reserved names.
        {u"ğüşıöç.txt", u"ğüşıöç.txt"},
        {u"😀.png", u"😀.png"},
        {u"\uFF23ON.txt", u"\uFF23ON.txt"},
    };
    for (const auto& [proposed, expected] : cases) {
        EXPECT_EQ(sanitizeFileName(QString::fromUtf16(proposed)), QString::fromUtf16(expected))
            << QString::fromUtf16(proposed).toStdString();
    }
}

// The trimming rules rely on QChar::isSpace being exactly Unicode's White_Space property.
TEST(SanitizeFileName, QtWhiteSpaceIsUnicodeWhiteSpace) {
    const auto isUnicodeWhiteSpace = [](char32_t c) {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
               c == 0x3000;
    };
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(QChar::isSpace(c), isUnicodeWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(TargetPathToString, ReplacesEachInvalidSequenceOnce) {
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"/home/ayşe/İndirilenler/rapor.pdf", QStringLiteral("/home/ayşe/İndirilenler/rapor.pdf")},
        {"/tmp/a\xFF"
         "b",
         QStringLiteral("/tmp/a\uFFFDb")},
        {"/tmp/a\xE2\x82"
         "b",
         QStringLiteral("/tmp/a\uFFFDb")},                       // truncated three-byte sequence
        {"/tmp/\xF0\x9F\x98", QStringLiteral("/tmp/\uFFFD")},    // truncated four-byte sequence at the end
        {"/tmp/\xC0\xAF", QStringLiteral("/tmp/\uFFFD\uFFFD")},  // overlong encodings are never valid
        {"/tmp/\xED\xA0\x80", QStringLiteral("/tmp/\uFFFD\uFFFD\uFFFD")},  // encoded surrogate
        {"/tmp/\xF0\x9F\x98\x80", QStringLiteral("/tmp/😀")},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(targetPathToString(bytes), expected) << bytes.toHex().toStdString();
    }
}

}  // namespace
}  // namespace parlune::transfer
