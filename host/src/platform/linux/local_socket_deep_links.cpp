#include "platform/linux/local_socket_deep_links.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "platform/linux/deep_link_handover.h"
#include "platform/platform.h"

// One exchange per connection: the handover message (deep_link_handover.h), then the listener answers one
// acknowledgement byte once it has taken the links.

namespace parlune::platform {
namespace {

constexpr char kAcknowledgement = '\x06';
constexpr int kConnectTimeoutMs = 500;
constexpr int kAcknowledgementTimeoutMs = 2000;
// A sender that stalls mid-message must not hold a connection open for ever.
constexpr int kReceiveTimeoutMs = 5000;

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
        const auto urls = readHandover(buffer);
        if (!urls) {
            socket->abort();
            return;
        }
        if (!*urls) return;  // more to come
        buffer.clear();
        socket->write(&kAcknowledgement, 1);
        socket->flush();
        socket->disconnectFromServer();
        if (!(*urls)->isEmpty()) emit newUrls(**urls);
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
    const auto message = encodeHandover(urls);
    if (!message) {
        qWarning("Deep links: %lld links are too long to hand over", qlonglong(urls.size()));
        return false;
    }

    QLocalSocket socket;
    socket.connectToServer(deepLinkSocketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    if (socket.write(*message) != message->size()) return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kAcknowledgementTimeoutMs)) return false;
    }
    if (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(kAcknowledgementTimeoutMs)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledgement;
}

}  // namespace parlune::platform
