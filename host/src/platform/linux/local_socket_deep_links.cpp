#include "platform/linux/local_socket_deep_links.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <memory>
#include <optional>

#include "platform/platform.h"

// Wire format, one exchange per connection: a 4-byte big-endian length, then that many bytes of a UTF-8
// JSON array of URL strings. The listener answers one acknowledgement byte once it has taken them.

namespace parlune::platform {
namespace {

constexpr char kAcknowledgement = '\x06';
constexpr int kConnectTimeoutMs = 500;
constexpr int kAcknowledgementTimeoutMs = 2000;
// A sender that stalls mid-message must not hold a connection open for ever.
constexpr int kReceiveTimeoutMs = 5000;

bool isDeepLink(const QString& text) {
    return text.startsWith(QLatin1StringView("parlune:"), Qt::CaseInsensitive);
}

// The URLs of a complete message, or nothing when it is malformed.
std::optional<QStringList> decodeUrls(const QByteArray& payload) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    QStringList urls;
    const QJsonArray array = document.array();
    for (const auto& value : array) {
        if (!value.isString()) return std::nullopt;
        // Any local process of this user can write here: pass on only what could be one of our links.
        if (isDeepLink(value.toString())) urls << value.toString();
    }
    return urls;
}

class LocalSocketDeepLinks final : public DeepLinks {
  public:
    explicit LocalSocketDeepLinks(const QStringList& arguments) {
        for (const QString& argument : arguments) {
            if (isDeepLink(argument)) startUrls_ << argument;
        }
    }

    QStringList current() const override { return startUrls_; }

    void listen() override {
        if (server_) return;
        const QString path = deepLinkSocketPath();
        auto server = std::make_unique<QLocalServer>();
        if (!server->listen(path) && server->serverError() == QAbstractSocket::AddressInUseError) {
            // A socket file nobody answers on is left over from an instance that crashed.
            QLocalSocket probe;
            probe.connectToServer(path);
            if (probe.waitForConnected(kConnectTimeoutMs)) {
                qWarning("Deep links: another instance already listens on %s", qPrintable(path));
                return;
            }
            QLocalServer::removeServer(path);
            server->listen(path);
        }
        if (!server->isListening()) {
            qWarning("Deep links: cannot listen on %s: %s", qPrintable(path),
                     qPrintable(server->errorString()));
            return;
        }
        server_ = std::move(server);
        QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { acceptPending(); });
    }

  private:
    void acceptPending() {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // The server owns its sockets; each one deletes itself once the exchange is over.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] { socket->abort(); });
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, this,
                             [this, socket, buffer] { receive(socket, *buffer); });
        }
    }

    void receive(QLocalSocket* socket, QByteArray& buffer) {
        buffer += socket->readAll();
        if (buffer.size() < 4) return;
        const auto length = qFromBigEndian<quint32>(buffer.constData());
        if (length > kMaxDeepLinkMessageBytes || buffer.size() > 4 + qsizetype(length)) {
            socket->abort();
            return;
        }
        if (buffer.size() < 4 + qsizetype(length)) return;
        const auto urls = decodeUrls(buffer.mid(4));
        if (!urls) {
            socket->abort();
            return;
        }
        buffer.clear();
        socket->write(&kAcknowledgement, 1);
        socket->flush();
        socket->disconnectFromServer();
        if (!urls->isEmpty()) emit newUrls(*urls);
    }

    QStringList startUrls_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace

QString deepLinkSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/parlune-deeplinks.sock");
}

std::unique_ptr<DeepLinks> makeDeepLinks(const QStringList& arguments) {
    return std::make_unique<LocalSocketDeepLinks>(arguments);
}

bool handOverToRunningInstance(const QStringList& urls) {
    // Nothing to hand over: a plain second launch is not this mechanism's business.
    if (urls.isEmpty()) return false;
    QJsonArray array;
    for (const QString& url : urls) array.append(url);
    const QByteArray payload = QJsonDocument(array).toJson(QJsonDocument::Compact);
    if (payload.size() > kMaxDeepLinkMessageBytes) {
        qWarning("Deep links: %lld bytes of links are too many to hand over", qlonglong(payload.size()));
        return false;
    }

    QLocalSocket socket;
    socket.connectToServer(deepLinkSocketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), message.data());
    message += payload;
    if (socket.write(message) != message.size()) return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kAcknowledgementTimeoutMs)) return false;
    }
    if (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(kAcknowledgementTimeoutMs)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledgement;
}

}  // namespace parlune::platform
