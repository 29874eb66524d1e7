// The file name the page proposes for a download, and the bytes of the path the user chose. The default
// name must be safe to offer in a save dialog whatever was proposed, and a path must read back as text
// that is valid UTF-16 and equal to the path whenever the path was valid UTF-8.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>

#include "support/check.h"
#include "support/qt_text.h"
#include "transfer/file_name.h"

namespace {

bool isControl(QChar c) {
    return c.unicode() <= 0x1F || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// Letters compare in ASCII case only: Unicode folding could turn another letter into one of these.
bool isReservedDeviceName(QStringView stem) {
    static const QStringList reserved = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                          QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i)
            names << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        return names;
    }();
    QString upper;
    for (const QChar c : stem) {
        if (c.unicode() > 0x7F) return false;
        upper += c.toUpper();
    }
    return reserved.contains(upper);
}

void checkDefaultName(const QString& proposed) {
    const QString name = parlune::transfer::sanitizeFileName(proposed);
    FUZZ_CHECK(!name.isEmpty());
    for (const QChar c : name) {
        FUZZ_CHECK(!isControl(c) && !QStringView(u"\"*/:<>?\\|").contains(c));
    }
    FUZZ_CHECK(!name.front().isSpace() && name.front() != u'.' && name.front() != u'-');
    FUZZ_CHECK(!name.back().isSpace() && name.back() != u'.');
    const qsizetype lastDot = name.lastIndexOf(u'.');
    FUZZ_CHECK(!isReservedDeviceName(lastDot < 0 ? QStringView(name) : QStringView(name).left(lastDot)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const QString& proposed : parlune::fuzz::qtTexts(data, size)) checkDefaultName(proposed);

    const QByteArray path(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = parlune::transfer::targetPathToString(path);
    FUZZ_CHECK(text.isValidUtf16() && text.size() <= path.size());
    if (QString::fromUtf8(path).toUtf8() == path) FUZZ_CHECK(text == QString::fromUtf8(path));
    return 0;
}
