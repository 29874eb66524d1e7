/*
 * Tests the desktop entry that starts the program at login, from the quoting of its Exec line to
 * switching it on and off. parseExec() undoes the quoting independently of the code under test, so
 * most checks compare argument lists rather than text. The fixture works in a temporary folder
 * with an executable path that needs quoting. Further cases cover entries disabled by a desktop,
 * the default location and a folder that cannot be created.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/linux/xdg_autostart.h"

namespace parlune::platform {
namespace {

// Reads an Exec value back the way desktop environments do: key-file unescaping, then "%%", then
// shell-like splitting where double quotes group and a backslash inside them escapes " ` $ \.
QStringList parseExec(const QString& value) {
    // First pass, the key-file escapes; a backslash before any other character yields that
    // character. A single backslash in a path is written as four: this pass leaves two, and the
    // quoted part below turns them into one.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n'   ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                         : next == u's' ? QChar(u' ')
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass: 100%% becomes 100%. A single percent sign, as in %u, would be a field code that
    // the desktop replaces, so it fails the test.
    QString expanded;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        expanded += unescaped[i];
        if (unescaped[i] == u'%') {
            EXPECT_TRUE(i + 1 < unescaped.size() && unescaped[i + 1] == u'%') << "stray field code";
            ++i;
        }
    }
    QStringList argv;
    QString current;
    // Kept apart from current so that an empty pair of quotes still counts as an argument, while a
    // run of spaces adds none.
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < expanded.size(); ++i) {
        const QChar c = expanded[i];
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < expanded.size() &&
                       QStringLiteral("\"`$\\").contains(expanded[i + 1])) {
                current += expanded[++i];
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (inArgument) argv << current;
            current.clear();
            inArgument = false;
        } else {
            // The double quote is missing from this list because it opens a quoted part; the
            // others must appear only inside one.
            EXPECT_FALSE(QStringLiteral("\\'><~|&;$*?#()`").contains(c)) << "unquoted reserved character";
            if (c == u'"')
                inQuotes = true;
            else
                current += c;
            inArgument = true;
        }
    }
    EXPECT_FALSE(inQuotes);
    if (inArgument) argv << current;
    return argv;
}

// Returns the text after the first "Exec=", or an empty string when the file cannot be read or has
// no such line. parseExec() turns that into an empty list, which fails the comparison.
QString execLineOf(const QString& entryPath) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
    }
    return {};
}

TEST(DesktopEntryExec, EveryAwkwardPathSurvivesTheRoundTrip) {
    // The third path mixes the characters escaped inside quotes with percent signs; the fourth has
    // a tab and a newline, which need key-file escapes, and other reserved characters.
    const QStringList paths{
        QStringLiteral("/opt/Parlune/parlune"),
        QStringLiteral("/home/ayşe/My Apps/parlune"),
        QStringLiteral("/tmp/it's \"quoted\"/a\\b/$HOME/`id`/100%/%u/x"),
        QStringLiteral("/tmp/tab\there/new\nline/semi;colon&amp|pipe*?#(x)~<>"),
    };
    for (const QString& path : paths) {
        const QStringList argv{path, QStringLiteral("--hidden")};
        EXPECT_EQ(parseExec(desktopEntryExec(argv)), argv) << qPrintable(desktopEntryExec(argv));
    }
}

TEST(DesktopEntryExec, LeavesPlainArgumentsUnquoted) {
    // Compares the exact text, because the round trip would accept needless quotes as well.
    EXPECT_EQ(desktopEntryExec({QStringLiteral("/usr/bin/parlune"), QStringLiteral("--hidden")}),
              QStringLiteral("/usr/bin/parlune --hidden"));
}

class XdgAutostartTest : public testing::Test {
  protected:
    QTemporaryDir dir;
    QString entryPath = dir.path() + QStringLiteral("/config/autostart/parlune.desktop");
    // The space and the quotes force quoting. The file itself is never created, so enabling must
    // not depend on its existence.
    QString executable = dir.path() + QStringLiteral("/My Apps/parlune \"beta\"");
    XdgAutostart autostart{entryPath, executable};
};

TEST_F(XdgAutostartTest, EnableWritesAnEntryThatRunsTheExecutableHidden) {
    ASSERT_EQ(autostart.isEnabled(), false);
    ASSERT_TRUE(autostart.enable().has_value());
    EXPECT_EQ(autostart.isEnabled(), true);
    EXPECT_EQ(parseExec(execLineOf(entryPath)), (QStringList{executable, QStringLiteral("--hidden")}));

    // Enabling twice rewrites the same entry.
    ASSERT_TRUE(autostart.enable().has_value());
    EXPECT_EQ(autostart.isEnabled(), true);
    // The folder holds the entry and no other file, so rewriting leaves no copy behind.
    EXPECT_EQ(QDir(QFileInfo(entryPath).absolutePath()).entryList(QDir::Files),
              QStringList{"parlune.desktop"});
}

TEST_F(XdgAutostartTest, DisableRemovesTheEntryAndToleratesItsAbsence) {
    ASSERT_TRUE(autostart.enable().has_value());
    ASSERT_TRUE(autostart.disable().has_value());
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_EQ(autostart.isEnabled(), false);
    EXPECT_TRUE(autostart.disable().has_value());
}

TEST_F(XdgAutostartTest, AnEntrySwitchedOffBySessionSettingsIsNotEnabled) {
    // Either line, appended to an otherwise valid entry, must switch it off although the file
    // still exists. enable() has to drop the appended line, which also gives the second round a
    // fresh start.
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        ASSERT_TRUE(autostart.enable().has_value());
        QFile file(entryPath);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(line) + '\n');
        file.close();
        EXPECT_EQ(autostart.isEnabled(), false) << line;
        // Enabling again turns it back on.
        ASSERT_TRUE(autostart.enable().has_value());
        EXPECT_EQ(autostart.isEnabled(), true) << line;
    }
}

TEST_F(XdgAutostartTest, DefaultsToTheAutostartFolderOfXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/xdg")));
    // A failed EXPECT carries on, so the variable is still restored below.
    EXPECT_EQ(XdgAutostart().entryPath(), dir.path() + QStringLiteral("/xdg/autostart/parlune.desktop"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(XdgAutostartTest, AFolderThatCannotBeCreatedIsAnError) {
    // A plain file stands where the config folder would have to be created.
    QFile blocker(dir.path() + QStringLiteral("/config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto enabled = autostart.enable();
    ASSERT_FALSE(enabled.has_value());
    EXPECT_TRUE(enabled.error().contains(entryPath));
}

TEST(XdgAutostartRunning, UsesTheCanonicalPathOfTheRunningProgram) {
    QTemporaryDir dir;
    // No executable is given here, so the entry has to name the test program itself, with symbolic
    // links resolved.
    XdgAutostart autostart(dir.path() + QStringLiteral("/parlune.desktop"));
    ASSERT_TRUE(autostart.enable().has_value());
    EXPECT_EQ(parseExec(execLineOf(autostart.entryPath())),
              (QStringList{QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                           QStringLiteral("--hidden")}));
}

}  // namespace
}  // namespace parlune::platform
