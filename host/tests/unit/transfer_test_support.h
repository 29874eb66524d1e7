#pragma once

// A local HTTP server with canned answers and helpers for driving asynchronous commands in tests.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <memory>
#include <optional>

#include "bridge/answer.h"

namespace parlune::transfer_test {

// Runs the event loop until `done()` holds or the time is up; answers `done()`.
template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return done();
}

// Catches a command's answers; shared so a late answer cannot outlive it.
struct AnswerProbe {
    std::optional<bridge::Answer> answer;
    int calls = 0;
};
inline std::pair<std::shared_ptr<AnswerProbe>, bridge::Reply> makeProbe() {
    auto probe = std::make_shared<AnswerProbe>();
    return {probe, [probe](bridge::Answer answer) {
                probe->answer = std::move(answer);
                ++probe->calls;
            }};
}
// Waits for the answer, then lets the event loop run a little more so a second answer would show.
inline bool waitForAnswer(const std::shared_ptr<AnswerProbe>& probe) {
    const bool answered = waitUntil([&] { return probe->answer.has_value(); });
    waitUntil([] { return false; }, 50);
    return answered;
}

struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    QByteArray head;  // request line and header lines, as received
    QByteArray body;
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                return line.mid(colon + 1).trimmed();
            }
        }
        return {};
    }
};

struct CannedResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Sent as it stands instead of the above, then the connection closes.
    QByteArray raw;
};

// Answers each request by its path; an unknown path gets 404. One request per connection.
class CannedHttpServer : public QObject {
  public:
    CannedHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    void route(const QByteArray& path, CannedResponse response) { routes_.insert(path, std::move(response)); }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    const QList<ReceivedRequest>& requests() const { return requests_; }
    // Stops listening: later connections to url() are refused.
    void close() { server_.close(); }

  private:
    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            ReceivedRequest request;
            request.head = buffer->left(headEnd);
            const QList<QByteArray> requestLine = request.head.left(request.head.indexOf("\r\n")).split(' ');
            request.method = requestLine.value(0);
            request.path = requestLine.value(1);
            const qsizetype length = request.header("Content-Length").toLongLong();
            if (buffer->size() < headEnd + 4 + length) return;
            request.body = buffer->mid(headEnd + 4, length);
            buffer->clear();
            requests_.append(request);
            respond(socket, routes_.value(request.path, CannedResponse{404, {}, "missing", {}}));
        });
    }

    static void respond(QTcpSocket* socket, const CannedResponse& response) {
        if (!response.raw.isEmpty()) {
            socket->write(response.raw);
        } else {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
            for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n" + response.body;
            socket->write(out);
        }
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, CannedResponse> routes_;
    QList<ReceivedRequest> requests_;
};

}  // namespace parlune::transfer_test
