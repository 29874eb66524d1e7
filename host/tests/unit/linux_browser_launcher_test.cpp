/*
 * Checks that XdgBrowserLauncher finds xdg-open through PATH and hands it the address unchanged.
 * PATH is pointed at a temporary folder that holds a recording script or nothing at all, so no
 * real browser opens. The script's record is then compared with the address.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/linux/browser_launcher.h"
#include "transfer_test_support.h"

namespace parlune::platform {
namespace {

// Makes `path` the whole of PATH while it lives.
class PathOverride {
  public:
    explicit PathOverride(const QString& path) : saved_(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathOverride() { qputenv("PATH", saved_); }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

  private:
    QByteArray saved_;
};

TEST(XdgBrowserLauncher, PassesTheAddressAsOneArgumentWithoutAShell) {
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("arguments"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The argument count is written first, so a split address would show up as a number other than
    // 1. Renaming the finished .tmp file means a reader waiting for the final name never sees half
    // a record. mv needs its full path because PATH holds only the temporary folder.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.toLocal8Bit() + ".tmp'\n/bin/mv '" +
                 record.toLocal8Bit() + ".tmp' '" + record.toLocal8Bit() + "'\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // A shell would act on the &, the ;, the $( ) and the backquotes.
    const QString url = QStringLiteral("https://example.com/a?b=1&c=$(touch%20x);d=`id`");
    XdgBrowserLauncher launcher;
    {
        PathOverride path(bin.path());
        ASSERT_TRUE(launcher.open(url).has_value());
    }
    ASSERT_TRUE(transfer_test::waitUntil([&] { return QFile::exists(record); }));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), QStringLiteral("1\n") + url + QLatin1Char('\n'));
}

TEST(XdgBrowserLauncher, MissingOpenerIsReported) {
    QTemporaryDir emptyBin;
    PathOverride path(emptyBin.path());
    const Status opened = XdgBrowserLauncher().open(QStringLiteral("https://example.com/"));
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error(), QStringLiteral("Varsayılan tarayıcı başlatılamadı."));
}

}  // namespace
}  // namespace parlune::platform
