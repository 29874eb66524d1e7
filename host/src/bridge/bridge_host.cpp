/*
 * Carries requests from the page to the registry and sends answers, events and channel messages
 * back as signals holding JSON text. invoke() checks the caller, parses the arguments and hands
 * dispatch() a reply callback. That callback and the two senders go through onMainThread(), so the
 * signals are emitted on the thread that owns this object. The registry is held by reference and
 * must outlive it.
 */
#include "bridge/bridge_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

namespace parlune::bridge {

QString toJsonText(const QJsonValue& value) {
    // QJsonDocument holds only arrays and objects; wrap scalars in an array and strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The value true is written as [true] and cut back to true; an array [1,2] is written as
    // [[1,2]] and cut back to [1,2].
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

BridgeHost::BridgeHost(const RequestRegistry& registry, QString windowLabel,
                       std::function<bool()> pageIsTrusted, QObject* parent)
    : QObject(parent),
      registry_(registry),
      windowLabel_(std::move(windowLabel)),
      pageIsTrusted_(std::move(pageIsTrusted)) {}

void BridgeHost::onMainThread(std::function<void()> work) {
    // On the owning thread the work runs at once, so a handler that replies inside dispatch() has
    // its answer emitted before invoke() returns.
    if (QThread::currentThread() == thread()) {
        work();
    } else {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    }
}

void BridgeHost::invoke(double callId, const QString& name, const QString& argsJson) {
    QPointer<BridgeHost> self(this);
    // Copies of the reply share this flag. exchange() returns the old value, so the first call
    // sees false and goes on, while a later one sees true and is dropped.
    auto answeredOnce = std::make_shared<std::atomic_bool>(false);
    Reply reply = [self, callId, answeredOnce](Answer answer) {
        if (self.isNull() || answeredOnce->exchange(true)) return;
        self->onMainThread([self, callId, answer = std::move(answer)] {
            if (self.isNull()) return;
            if (answer) {
                emit self->answered(callId, true, toJsonText(*answer));
            } else {
                emit self->answered(callId, false, toJsonText(answer.error()));
            }
        });
    };

    if (!pageIsTrusted_()) {
        reply(fail(QStringLiteral("the bridge answers only the application's own pages")));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(argsJson.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        reply(fail(QStringLiteral("invalid arguments for \"%1\": expected one JSON object").arg(name)));
        return;
    }
    registry_.dispatch(name, document.object(), RequestContext{windowLabel_}, std::move(reply));
}

void BridgeHost::emitEvent(const QString& name, const QJsonValue& payload) {
    const QString text = toJsonText(payload);
    onMainThread([self = QPointer<BridgeHost>(this), name, text] {
        if (!self.isNull()) emit self->eventEmitted(name, text);
    });
}

void BridgeHost::sendToChannel(qint64 channelId, const QJsonValue& message) {
    const QString text = toJsonText(message);
    onMainThread([self = QPointer<BridgeHost>(this), channelId, text] {
        // A double holds whole numbers exactly up to 2^53 (9007199254740992); a larger identifier
        // could change here.
        if (!self.isNull()) emit self->channelMessage(static_cast<double>(channelId), text);
    });
}

}  // namespace parlune::bridge
