// System notifications through the freedesktop notification service on the session bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QObject>
#include <QVariantMap>
#include <QtGlobal>
#include <memory>

#include "platform/platform.h"

namespace parlune::platform {
namespace {

class DBusNotifier final : public Notifier {
  public:
    // Linux has no per-application notification permission: the notification server shows whatever
    // it is sent, so the answer is always yes.
    std::optional<bool> isPermissionGranted() override { return true; }
    QString requestPermission() override { return QStringLiteral("granted"); }

    void notify(const QString& title, const QString& body) override {
        // The reply is awaited on the thread that made the notifier (it has the event loop); callers
        // on other threads are forwarded there.
        QMetaObject::invokeMethod(context_.get(),
                                  [context = context_.get(), title, body] { send(context, title, body); });
    }

  private:
    static void send(QObject* context, const QString& title, const QString& body) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qWarning("Notification not shown: no session bus (%s)", qPrintable(bus.lastError().message()));
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        call << QStringLiteral("Parlune") << 0u << QString() << title << body << QStringList()
             << QVariantMap() << -1;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [](QDBusPendingCallWatcher* w) {
                             const QDBusPendingReply<uint> reply = *w;
                             if (reply.isError()) {
                                 qWarning("Notification not shown: %s", qPrintable(reply.error().message()));
                             }
                             w->deleteLater();
                         });
    }

    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace

std::unique_ptr<Notifier> makeNotifier() {
    return std::make_unique<DBusNotifier>();
}

}  // namespace parlune::platform
