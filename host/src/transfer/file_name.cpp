#include "transfer/file_name.h"

#include <QStringView>
#include <array>

namespace parlune::transfer {

namespace {

// QChar::isSpace matches the Unicode White_Space property exactly (checked over every code point in the
// tests); all of those characters are in the BMP, so walking UTF-16 units is enough.
bool isWhiteSpace(QChar c) {
    return c.isSpace();
}

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u <= 0x1F || (u >= 0x7F && u <= 0x9F);
}

bool isReplacedWithUnderscore(QChar c) {
    return QStringView(u"\"*/:<>?\\|").contains(c);
}

char16_t asciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool isReservedDeviceName(QStringView stem) {
    static constexpr std::array<std::u16string_view, 22> kReserved = {
        u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7",
        u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3", u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9"};
    // Letters compare without regard to ASCII case only: no Unicode folding may turn another letter into
    // one of these.
    for (const std::u16string_view name : kReserved) {
        if (static_cast<size_t>(stem.size()) != name.size()) continue;
        bool equal = true;
        for (size_t i = 0; i < name.size() && equal; ++i) {
            equal = asciiUpper(stem[static_cast<qsizetype>(i)].unicode()) == name[i];
        }
        if (equal) return true;
    }
    return false;
}

}  // namespace

QString sanitizeFileName(const QString& proposed) {
    const QString trimmed = proposed.trimmed();  // trimmed() removes exactly QChar::isSpace characters

    QString cleaned;
    cleaned.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (isControl(c)) continue;
        cleaned.append(isReplacedWithUnderscore(c) ? QChar(u'_') : c);
    }

    // Hyphens only at the start: a leading one reads as an option to command-line tools.
    qsizetype begin = 0;
    qsizetype end = cleaned.size();
    while (begin < end &&
           (isWhiteSpace(cleaned[begin]) || cleaned[begin] == u'.' || cleaned[begin] == u'-')) {
        ++begin;
    }
    while (end > begin && (isWhiteSpace(cleaned[end - 1]) || cleaned[end - 1] == u'.')) --end;
    if (begin == end) return QStringLiteral("parlune-ek");

    const QString name = cleaned.mid(begin, end - begin);
    const qsizetype lastDot = name.lastIndexOf(u'.');
    const QStringView stem = lastDot < 0 ? QStringView(name) : QStringView(name).left(lastDot);
    return isReservedDeviceName(stem) ? QLatin1Char('_') + name : name;
}

QString targetPathToString(const QByteArray& pathBytes) {
    // QString::fromUtf8 replaces every byte of a broken sequence; the usual practice (and what other
    // tools print for the same path) is one U+FFFD per maximal invalid subpart.
    QString out;
    out.reserve(pathBytes.size());
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(pathBytes[i]); };
    const qsizetype size = pathBytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        qsizetype length = 0;
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) secondMin = 0xA0;  // overlong
            if (lead == 0xED) secondMax = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) secondMin = 0x90;  // overlong
            if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
        }
        qsizetype next = i + 1;
        bool complete = length > 0;
        for (qsizetype k = 1; complete && k < length; ++k, ++next) {
            const unsigned char min = k == 1 ? secondMin : 0x80;
            const unsigned char max = k == 1 ? secondMax : 0xBF;
            complete = next < size && byteAt(next) >= min && byteAt(next) <= max;
            if (!complete) break;
        }
        if (complete) {
            out.append(QString::fromUtf8(pathBytes.constData() + i, length));
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
        }
        i = next;
    }
    return out;
}

}  // namespace parlune::transfer
