/*
 * Drives the notifier from makeNotifier() against a helper process that takes the notification
 * server's place, and again with no server on the bus. The helper writes each notification as a
 * JSON line to a log, which the test polls while it runs the event loop. Both bus tests skip
 * themselves when the session bus is absent or a real server owns the name, since the outcome
 * would then depend on the desktop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "platform/platform.h"

// Needs a session bus without a notification server, for example: dbus-run-session -- parlune-host-tests.
// The stand-in server is the helper built beside this executable.

namespace parlune::platform {
namespace {

using namespace std::chrono_literals;

TEST(DBusNotifier, AnswersThatNotificationsAreAllowed) {
    const auto notifier = makeNotifier();
    EXPECT_EQ(notifier->isPermissionGranted(), true);
    EXPECT_EQ(notifier->requestPermission(), QStringLiteral("granted"));
}

TEST(DBusNotifier, SendsTitleAndBodyToTheNotificationServer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"))) {
        GTEST_SKIP() << "a notification server already runs on this bus";
    }
    const QString helper = QCoreApplication::applicationDirPath() +
                           QStringLiteral("/support/fake-notifications/parlune-fake-notifications");
    if (!QFile::exists(helper)) GTEST_SKIP() << "parlune-fake-notifications is not built";

    QTemporaryDir dir;
    const QString log = dir.path() + QStringLiteral("/notifications.jsonl");
    QProcess server;
    server.start(helper, {log});
    // The helper's ready line has to arrive before the first notify(), because a notification sent
    // while no server is on the bus would not reach the log.
    ASSERT_TRUE(server.waitForReadyRead(5000)) << server.readAllStandardError().constData();
    ASSERT_EQ(server.readLine().trimmed(), QByteArray("ready"));

    const auto notifier = makeNotifier();
    notifier->notify(QStringLiteral("Ayşe mentioned you"), QStringLiteral("in #general: \"hi\""));
    notifier->notify(QStringLiteral("Second"), QString());

    QList<QJsonObject> lines;
    const QDeadlineTimer deadline(5s);
    // Each pass rereads the whole log into a cleared list, so earlier lines are not counted twice.
    // The loop ends at two lines or after five seconds, and the size check below then tells the
    // two apart.
    while (lines.size() < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) continue;
        lines.clear();
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) lines << QJsonDocument::fromJson(line).object();
        }
    }
    // The server is stopped before the assertions, which may return early. The next test skips
    // itself while the name is still owned.
    server.kill();
    server.waitForFinished();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], (QJsonObject{{"appName", "Parlune"},
                                     {"summary", "Ayşe mentioned you"},
                                     {"body", "in #general: \"hi\""}}));
    EXPECT_EQ(lines[1], (QJsonObject{{"appName", "Parlune"}, {"summary", "Second"}, {"body", ""}}));
}

// A Qt message handler is a plain function pointer and cannot capture, so the list it fills lives
// outside the test.
QStringList capturedWarnings;

TEST(DBusNotifier, WithoutANotificationServerTheFailureIsOnlyLogged) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"))) {
        GTEST_SKIP() << "a notification server already runs on this bus";
    }
    // An activatable service is not registered yet, but the bus would start it on the first call,
    // so the check above is not enough.
    if (bus.interface()->activatableServiceNames().value().contains(
            QStringLiteral("org.freedesktop.Notifications"))) {
        GTEST_SKIP() << "the bus would start a notification server";
    }
    capturedWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) capturedWarnings << text;
        });
    const auto notifier = makeNotifier();
    notifier->notify(QStringLiteral("secret title"), QStringLiteral("secret body"));
    const QDeadlineTimer deadline(5s);
    while (capturedWarnings.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The old handler goes back before any assertion can leave the test.
    qInstallMessageHandler(previous);
    ASSERT_EQ(capturedWarnings.size(), 1);
    EXPECT_TRUE(capturedWarnings[0].startsWith(QStringLiteral("Notification not shown")));
    // The warning says why, not what the notification said.
    EXPECT_FALSE(capturedWarnings[0].contains(QStringLiteral("secret")));
}

}  // namespace
}  // namespace parlune::platform
