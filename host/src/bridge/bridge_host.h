#pragma once

#include <QJsonValue>
#include <QObject>
#include <functional>

#include "bridge/request_registry.h"

namespace parlune::bridge {

// The one object the page sees through the web channel. Requests come in through invoke(); answers,
// events and callback-channel messages go out through the three signals, which the channel delivers
// in the order they were emitted.
class BridgeHost : public QObject {
    Q_OBJECT
  public:
    BridgeHost(const RequestRegistry& registry, QString windowLabel, std::function<bool()> pageIsTrusted,
               QObject* parent = nullptr);

    // Called by the page. `argsJson` is one JSON object of named arguments.
    Q_INVOKABLE void invoke(double callId, const QString& name, const QString& argsJson);

    // Any thread.
    void emitEvent(const QString& name, const QJsonValue& payload);
    void sendToChannel(qint64 channelId, const QJsonValue& message);

  signals:
    void answered(double callId, bool ok, const QString& valueJson);
    void eventEmitted(const QString& name, const QString& payloadJson);
    void channelMessage(double channelId, const QString& messageJson);

  private:
    void onMainThread(std::function<void()> work);

    const RequestRegistry& registry_;
    QString windowLabel_;
    std::function<bool()> pageIsTrusted_;
};

QString toJsonText(const QJsonValue& value);

}  // namespace parlune::bridge
