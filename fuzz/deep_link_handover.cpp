// What a new process hands the running instance over the local socket, which any program of the user
// can write to. Read as it arrives, byte by byte, a message is incomplete until its last byte, then
// whole, then refused when anything more follows; a refusal is final. The input's lines, taken as
// links, must arrive as sent with the ones that are not ours left out.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "platform/linux/deep_link_handover.h"
#include "support/check.h"

namespace platform = parlune::platform;

namespace {

void readAsItArrives(const QByteArray& bytes) {
    bool whole = false;
    bool refused = false;
    for (qsizetype received = 0; received <= bytes.size(); ++received) {
        const auto read = platform::readHandover(QByteArray::fromRawData(bytes.constData(), received));
        if (!read) {
            refused = true;
        } else {
            FUZZ_CHECK(!refused);
            if (*read) {
                FUZZ_CHECK(!whole);
                whole = true;
            } else {
                FUZZ_CHECK(!whole);
            }
        }
    }
}

void handOver(const QByteArray& input) {
    QStringList urls;
    for (const QByteArray& line : input.split('\n')) urls << QString::fromUtf8(line);
    const auto message = platform::encodeHandover(urls);
    if (!message) return;
    QStringList ours;
    for (const QString& url : urls) {
        if (platform::isDeepLink(url)) ours << url;
    }
    for (qsizetype received = 0; received < message->size(); ++received) {
        const auto partial = platform::readHandover(QByteArray::fromRawData(message->constData(), received));
        FUZZ_CHECK(partial && !*partial);
    }
    const auto read = platform::readHandover(*message);
    FUZZ_CHECK(read && *read && **read == ours);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAsItArrives(bytes);
    handOver(bytes);
    return 0;
}
