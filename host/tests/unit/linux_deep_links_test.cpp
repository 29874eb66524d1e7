/*
 * Tests how links given to a second start of the program reach the instance already running, over
 * a local socket in XDG_RUNTIME_DIR. A listener from makeDeepLinks() lives on the test thread and
 * emits newUrls, while the sending side blocks on another thread. The test thread therefore has to
 * keep processing events until the sender finishes. Other cases cover a dead socket file, a second
 * listener and raw messages that break the format.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cstring>
#include <future>

#include "platform/linux/local_socket_deep_links.h"
#include "platform/platform.h"

namespace parlune::platform {
namespace {

using namespace std::chrono_literals;

// Each test gets its own runtime directory, so the socket never meets a real instance's.
class DeepLinksTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so both states can be put back.
        if (saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }

    // Runs the blocking handover on another thread while this one serves the listener.
    static bool handOver(const QStringList& urls) {
        // The list is copied into the thread. Waiting in 5 ms slices lets this thread accept and
        // answer in between; a plain get() would leave the handover with nobody to serve it.
        auto result = std::async(std::launch::async, [urls] { return handOverToRunningInstance(urls); });
        while (result.wait_for(5ms) != std::future_status::ready) QCoreApplication::processEvents();
        return result.get();
    }

    QTemporaryDir runtime;
    QByteArray saved;
};

TEST_F(DeepLinksTest, CurrentHasOnlyTheParluneLinksAmongTheArguments) {
    // The scheme is matched without regard to case and the link keeps its spelling. parlunex only
    // shares the first letters, and a bare parlune has no scheme at all.
    const auto links = makeDeepLinks(
        {QStringLiteral("/usr/bin/parlune"), QStringLiteral("--hidden"),
         QStringLiteral("parlune://auth?code=1"), QStringLiteral("https://x.test"),
         QStringLiteral("PARLUNE://invite/abc"), QStringLiteral("parlunex://no"), QStringLiteral("parlune")});
    EXPECT_EQ(links->current(), (QStringList{"parlune://auth?code=1", "PARLUNE://invite/abc"}));
    EXPECT_TRUE(makeDeepLinks({QStringLiteral("/usr/bin/parlune")})->current().isEmpty());
}

TEST_F(DeepLinksTest, HandoverDeliversTheLinksInOrder) {
    const auto links = makeDeepLinks({});
    QList<QStringList> received;
    QObject::connect(links.get(), &DeepLinks::newUrls, [&](const QStringList& urls) { received << urls; });
    links->listen();

    const QStringList first{QStringLiteral("parlune://invite/one"),
                            QStringLiteral("parlune://auth?code=2&invite=3")};
    const QStringList second{QStringLiteral("parlune://invite/ünïcode")};
    EXPECT_TRUE(handOver(first));
    EXPECT_TRUE(handOver(second));
    // Each handover arrives as one signal with its whole list: two links in the first, one in the
    // second.
    EXPECT_EQ(received, (QList<QStringList>{first, second}));
}

TEST_F(DeepLinksTest, WithoutAListenerHandoverFailsQuickly) {
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(handOverToRunningInstance({QStringLiteral("parlune://invite/x")}));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(handOverToRunningInstance({}));
}

TEST_F(DeepLinksTest, AStaleSocketFileIsReplaced) {
    // A socket file whose owner died: bound, never listened on, closed.
    const QByteArray path = QFile::encodeName(deepLinkSocketPath());
    // bind() creates the file and close() leaves it behind, so a later connect finds a path that
    // nobody serves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed, so the copied path stays terminated as long as it is shorter than
    // sun_path.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(deepLinkSocketPath()));

    QElapsedTimer timer;
    timer.start();
    // A dead socket file must give the same quick failure as no file at all.
    EXPECT_FALSE(handOverToRunningInstance({QStringLiteral("parlune://invite/x")}));
    EXPECT_LT(timer.elapsed(), 1000);

    const auto links = makeDeepLinks({});
    QStringList received;
    QObject::connect(links.get(), &DeepLinks::newUrls, [&](const QStringList& urls) { received << urls; });
    links->listen();
    EXPECT_TRUE(handOver({QStringLiteral("parlune://invite/x")}));
    EXPECT_EQ(received, QStringList{"parlune://invite/x"});
}

TEST_F(DeepLinksTest, ASecondListenerLeavesTheFirstInPlace) {
    const auto first = makeDeepLinks({});
    const auto second = makeDeepLinks({});
    int firstCount = 0;
    int secondCount = 0;
    QObject::connect(first.get(), &DeepLinks::newUrls, [&] { ++firstCount; });
    QObject::connect(second.get(), &DeepLinks::newUrls, [&] { ++secondCount; });
    first->listen();
    // The second listener finds the first one answering and gives up.
    second->listen();
    // One handover must raise one signal in total, whichever listener tried last.
    EXPECT_TRUE(handOver({QStringLiteral("parlune://invite/x")}));
    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(secondCount, 0);
}

TEST_F(DeepLinksTest, MalformedOrOversizedMessagesAreDroppedWithoutAnswer) {
    const auto links = makeDeepLinks({});
    QList<QStringList> received;
    QObject::connect(links.get(), &DeepLinks::newUrls, [&](const QStringList& urls) { received << urls; });
    links->listen();

    // Builds a raw message: the length as four big-endian bytes, then the payload. "[1,2]" becomes
    // 00 00 00 05 and five bytes of text. The announced length is a separate argument so that it
    // can disagree with the payload. A failed connection returns a non-empty text, so it cannot
    // pass for a missing answer.
    auto send = [](QByteArray payload, quint32 announced) {
        QByteArray message(4, '\0');
        qToBigEndian<quint32>(announced, message.data());
        message += payload;
        return std::async(std::launch::async, [message] {
            QLocalSocket socket;
            socket.connectToServer(deepLinkSocketPath());
            if (!socket.waitForConnected(500)) return QByteArray("no connection");
            socket.write(message);
            socket.waitForBytesWritten(500);
            socket.waitForReadyRead(1000);
            return socket.readAll();
        });
    };
    for (const QByteArray& payload : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("{\"a\":1}")}) {
        auto answer = send(payload, quint32(payload.size()));
        while (answer.wait_for(5ms) != std::future_status::ready) QCoreApplication::processEvents();
        EXPECT_TRUE(answer.get().isEmpty()) << payload.constData();
    }
    // The header announces one byte more than the limit while only 16 bytes follow.
    auto oversized = send(QByteArray(16, 'x'), quint32(kMaxDeepLinkMessageBytes + 1));
    while (oversized.wait_for(5ms) != std::future_status::ready) QCoreApplication::processEvents();
    EXPECT_TRUE(oversized.get().isEmpty());
    EXPECT_TRUE(received.isEmpty());

    // Links of other schemes are not passed on, and the listener still works afterwards.
    EXPECT_TRUE(handOver({QStringLiteral("https://evil.test"), QStringLiteral("parlune://invite/ok")}));
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("parlune://invite/ok")}});
}

}  // namespace
}  // namespace parlune::platform
