// Usage: parlune-fake-notifications <log-file>
// Appends one JSON line {"appName","summary","body"} per received notification to <log-file> and prints
// "ready" on standard output once it owns the bus name.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    explicit FakeNotificationServer(const QString& logPath) : log_(logPath) {}

    bool openLog() { return log_.open(QIODevice::WriteOnly | QIODevice::Append); }

  public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int expire_timeout) {
        Q_UNUSED(app_icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(expire_timeout);
        const QJsonObject line{{QStringLiteral("appName"), app_name},
                               {QStringLiteral("summary"), summary},
                               {QStringLiteral("body"), body}};
        log_.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        log_.flush();
        return replaces_id != 0 ? replaces_id : ++lastId_;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion) {
        vendor = QStringLiteral("Parlune tests");
        version = QStringLiteral("1.0");
        protocolVersion = QStringLiteral("1.2");
        return QStringLiteral("parlune-fake-notifications");
    }

    void CloseNotification(uint id) {
        // Reason 3: closed by a call to CloseNotification.
        emit NotificationClosed(id, 3);
    }

  signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& actionKey);

  private:
    QFile log_;
    uint lastId_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: parlune-fake-notifications <log-file>\n");
        return 2;
    }
    FakeNotificationServer server(QString::fromLocal8Bit(argv[1]));
    if (!server.openLog()) {
        std::fprintf(stderr, "cannot open %s for appending\n", argv[1]);
        return 1;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        std::fprintf(stderr, "cannot register the notifications object\n");
        return 1;
    }
    // Fail rather than queue behind a real notification server.
    const auto owned = bus.interface()->registerService(QStringLiteral("org.freedesktop.Notifications"),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "org.freedesktop.Notifications is already owned on this bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "main.moc"
