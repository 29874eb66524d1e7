/*
 * Starts the program at login through a desktop entry in the user's autostart folder. The entry
 * file is the only record of the setting: enabling writes it whole, disabling deletes it, and
 * asking reads it again, so changes made by desktop settings tools are seen. The command line
 * passes through Exec quoting, percent doubling and key-file escaping, in that order, because a
 * reader undoes the key-file layer first.
 */
#include "platform/linux/xdg_autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

namespace parlune::platform {
namespace {

// Characters that make an Exec argument need quotes.
bool needsQuotes(const QString& argument) {
    // The percent sign is not listed; desktopEntryExec doubles it, quoted or not.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    // Without quotes an empty argument would vanish from the command line.
    if (argument.isEmpty()) return true;
    for (const QChar c : argument) {
        if (reserved.contains(c)) return true;
    }
    return false;
}

// For example, /opt/my app becomes "/opt/my app", and a$b becomes "a\$b".
QString quoteArgument(const QString& argument) {
    if (!needsQuotes(argument)) return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // Inside double quotes only these four need a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// The key-file layer under the Exec syntax: string values unescape \\, \n, \t and \r first.
QString escapeStringValue(const QString& value) {
    // Built in one pass, so a backslash added for a newline or tab is not escaped a second time.
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Symbolic links are resolved. The result is empty without an application object or when the file
// no longer exists, which enable() reports as an unknown path.
QString runningExecutable() {
    if (!QCoreApplication::instance()) return {};
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

// Whether a present entry is switched off: Hidden=true per the autostart rules, or GNOME's own key that
// its session settings write.
bool entrySwitchedOff(const QString& contents) {
    bool inMainGroup = false;
    for (const QString& rawLine : contents.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            // Each group header decides anew, so keys in other groups, or before the first header,
            // do not count.
            inMainGroup = line == QLatin1StringView("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#')) continue;
        // Only the first equals sign splits the line; later ones belong to the value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Either key alone switches the entry off, and no later line can switch it on again. The
        // comparison is case-sensitive.
        if (key == QLatin1StringView("Hidden") && value == QLatin1StringView("true")) return true;
        if (key == QLatin1StringView("X-GNOME-Autostart-enabled") && value == QLatin1StringView("false")) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString desktopEntryExec(const QStringList& argv) {
    QStringList quoted;
    for (const QString& argument : argv) {
        // A literal "%" would otherwise start a field code.
        quoted << quoteArgument(argument).replace(u'%', QStringLiteral("%%"));
    }
    // Escaping comes last and covers the backslashes that quoting added: a$b is quoted as "a\$b"
    // and written to the file as "a\\$b".
    return escapeStringValue(quoted.join(u' '));
}

XdgAutostart::XdgAutostart(QString entryPath, QString executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

// An empty stored path means the default, worked out on each call.
QString XdgAutostart::entryPath() const {
    if (!entryPath_.isEmpty()) return entryPath_;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/parlune.desktop");
}

// A missing entry means off, not an error; one that exists but cannot be opened is an error.
Result<bool> XdgAutostart::isEnabled() {
    QFile entry(entryPath());
    if (!entry.exists()) return false;
    if (!entry.open(QIODevice::ReadOnly)) {
        return std::unexpected(QStringLiteral("The autostart entry %1 could not be read: %2")
                                   .arg(entry.fileName(), entry.errorString()));
    }
    return !entrySwitchedOff(QString::fromUtf8(entry.readAll()));
}

// Replaces the whole entry, so a Hidden=true left by another tool disappears and the entry counts
// as on again.
Status XdgAutostart::enable() {
    const QString executable = executable_.isEmpty() ? runningExecutable() : executable_;
    if (executable.isEmpty()) {
        return std::unexpected(QStringLiteral("The path of the running program is unknown."));
    }
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return std::unexpected(QStringLiteral("The folder of %1 could not be created.").arg(path));
    }
    const QString contents = QStringLiteral(
                                 "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=Parlune\n"
                                 "Exec=%1\n"
                                 "Icon=parlune\n"
                                 "Terminal=false\n"
                                 "X-GNOME-Autostart-enabled=true\n")
                                 .arg(desktopEntryExec({executable, QStringLiteral("--hidden")}));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed or
    // short write leaves the previous entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return std::unexpected(
            QStringLiteral("The autostart entry %1 could not be written: %2").arg(path, file.errorString()));
    }
    const QByteArray bytes = contents.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return std::unexpected(
            QStringLiteral("The autostart entry %1 could not be written: %2").arg(path, file.errorString()));
    }
    return {};
}

Status XdgAutostart::disable() {
    QFile entry(entryPath());
    // An entry that is already gone counts as success, so disabling twice is fine.
    if (!entry.exists() || entry.remove()) return {};
    return std::unexpected(QStringLiteral("The autostart entry %1 could not be removed: %2")
                               .arg(entry.fileName(), entry.errorString()));
}

std::unique_ptr<LaunchAtLogin> makeLaunchAtLogin() {
    return std::make_unique<XdgAutostart>();
}

}  // namespace parlune::platform
