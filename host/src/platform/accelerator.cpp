/*
 * Parses a shortcut text into modifier flags and one Qt key, and packs that pair into a numeric
 * id. parseAccelerator splits the text at "+" and looks up each part by its position:
 * modifierNamed for all but the last, keyNamed for the last. The first part that cannot be read
 * ends the parse with an error that quotes the text. The lookups ignore letter case and hold only
 * constant tables.
 */
#include "platform/accelerator.h"

#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace parlune::platform {
namespace {

// Both spellings of the first modifier give the same flag, so "CmdOrCtrl+CommandOrControl+K" is
// refused as a repeat.
std::optional<unsigned> modifierNamed(const QString& name) {
    static const std::array<std::pair<QLatin1StringView, unsigned>, 4> modifiers{{
        {QLatin1StringView("commandorcontrol"), Accelerator::CommandOrControl},
        {QLatin1StringView("cmdorctrl"), Accelerator::CommandOrControl},
        {QLatin1StringView("alt"), Accelerator::Alt},
        {QLatin1StringView("shift"), Accelerator::Shift},
    }};
    for (const auto& [text, flag] : modifiers) {
        if (name.compare(text, Qt::CaseInsensitive) == 0) return flag;
    }
    return std::nullopt;
}

std::optional<Qt::Key> keyNamed(const QString& name) {
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        // Qt numbers the letter keys consecutively, as it does the digits and F keys: "c" is two
        // past "A", so it gives Key_A + 2, which is Key_C.
        if (c >= u'A' && c <= u'Z') return Qt::Key(Qt::Key_A + (c.unicode() - u'A'));
        if (c >= u'0' && c <= u'9') return Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
        return std::nullopt;
    }
    // A lone "F" was already taken as a letter above. No name in the table below starts with "F",
    // so a failed number can end the lookup here.
    if (name.size() <= 3 && name.startsWith(u'F', Qt::CaseInsensitive)) {
        // Only plain decimal numbers: "F01" and "F+1" are not keys.
        const QString digits = name.mid(1);
        if (digits.startsWith(u'0')) return std::nullopt;
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Comparing lengths refuses digits that toInt accepts in another form: "+1" reads as 1 but
        // is two characters long, not one. "F12" gives Key_F1 + 11.
        if (ok && digits.size() == QString::number(n).size() && n >= 1 && n <= 24) {
            return Qt::Key(Qt::Key_F1 + (n - 1));
        }
        return std::nullopt;
    }
    static const std::array<std::pair<QLatin1StringView, Qt::Key>, 14> named{{
        {QLatin1StringView("space"), Qt::Key_Space},
        {QLatin1StringView("up"), Qt::Key_Up},
        {QLatin1StringView("down"), Qt::Key_Down},
        {QLatin1StringView("left"), Qt::Key_Left},
        {QLatin1StringView("right"), Qt::Key_Right},
        {QLatin1StringView("escape"), Qt::Key_Escape},
        {QLatin1StringView("enter"), Qt::Key_Return},
        {QLatin1StringView("tab"), Qt::Key_Tab},
        {QLatin1StringView("backspace"), Qt::Key_Backspace},
        {QLatin1StringView("delete"), Qt::Key_Delete},
        {QLatin1StringView("home"), Qt::Key_Home},
        {QLatin1StringView("end"), Qt::Key_End},
        {QLatin1StringView("pageup"), Qt::Key_PageUp},
        {QLatin1StringView("pagedown"), Qt::Key_PageDown},
    }};
    for (const auto& [text, key] : named) {
        if (name.compare(text, Qt::CaseInsensitive) == 0) return key;
    }
    return std::nullopt;
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

}  // namespace

int Accelerator::id() const {
    // Every key we accept is either Latin-1 (letters, digits, Space) or in Qt's 0x01000000 block with a
    // low byte below 0x100, so nine bits name the key without collisions.
    const unsigned k = static_cast<unsigned>(key);
    const unsigned keyCode = (k & 0xffu) | ((k & 0x01000000u) ? 0x100u : 0u);
    // CommandOrControl+Shift+K has modifiers 5 and key 0x4B: 5 * 512 + 75 = 2635.
    return static_cast<int>((modifiers << 9) | keyCode);
}

std::expected<Accelerator, QString> parseAccelerator(const QString& text) {
    if (text.trimmed().isEmpty()) return std::unexpected(QStringLiteral("The shortcut is empty."));
    // Empty parts are kept, so "Alt++K" and "Alt+" both reach the empty-part error below.
    const QStringList parts = text.split(u'+');
    Accelerator result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        const bool last = i == parts.size() - 1;
        if (part.isEmpty()) {
            return std::unexpected(
                QStringLiteral("The shortcut %1 has an empty part; write keys joined with \"+\".")
                    .arg(quoted(text)));
        }
        // Position decides the role: "K+Shift" fails at "K", which is not a modifier.
        if (!last) {
            const auto modifier = modifierNamed(part);
            if (!modifier) {
                return std::unexpected(QStringLiteral("%1 in the shortcut %2 is not a modifier "
                                                      "(CommandOrControl, Alt, Shift).")
                                           .arg(quoted(part), quoted(text)));
            }
            if (result.modifiers & *modifier) {
                return std::unexpected(
                    QStringLiteral("%1 appears twice in the shortcut %2.").arg(quoted(part), quoted(text)));
            }
            result.modifiers |= *modifier;
            continue;
        }
        const auto key = keyNamed(part);
        if (!key) {
            // A text made only of modifiers, such as "Alt+Shift", gets its own message, because
            // its last part is a known name but not a key.
            return std::unexpected(
                modifierNamed(part)
                    ? QStringLiteral("The shortcut %1 has no key after its modifiers.").arg(quoted(text))
                    : QStringLiteral("%1 in the shortcut %2 is not a supported key.")
                          .arg(quoted(part), quoted(text)));
        }
        result.key = *key;
    }
    // The split yields at least one part, and the last one either set the key or returned an
    // error, so the key is always set here.
    return result;
}

}  // namespace parlune::platform
