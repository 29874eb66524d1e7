/*
 * Packs deep links into a length-prefixed message and reads them back from the bytes received so
 * far. readHandover keeps no state, so it needs everything received since the start of the message
 * on each call.
 */
#include "platform/linux/deep_link_handover.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace parlune::platform {
namespace {

constexpr qsizetype kLengthBytes = 4;

}  // namespace

bool isDeepLink(const QString& text) {
    return text.startsWith(QLatin1StringView("parlune:"), Qt::CaseInsensitive);
}

std::optional<QByteArray> encodeHandover(const QStringList& urls) {
    QJsonArray array;
    for (const QString& url : urls) array.append(url);
    const QByteArray payload = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // The limit covers the JSON alone; the length prefix comes on top of it.
    if (payload.size() > kMaxDeepLinkMessageBytes) return std::nullopt;
    QByteArray message(kLengthBytes, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), message.data());
    return message + payload;
}

std::expected<std::optional<QStringList>, HandoverError> readHandover(const QByteArray& received) {
    if (received.size() < kLengthBytes) return std::nullopt;
    const auto length = qFromBigEndian<quint32>(received.constData());
    // Checked before waiting for more, so an excessive length fails at once. With a length of 2, a
    // seventh byte is already too many.
    if (length > kMaxDeepLinkMessageBytes || received.size() > kLengthBytes + qsizetype(length)) {
        return std::unexpected(HandoverError::Oversized);
    }
    if (received.size() < kLengthBytes + qsizetype(length)) return std::nullopt;

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(received.mid(kLengthBytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::unexpected(HandoverError::Malformed);
    }
    QStringList urls;
    const QJsonArray array = document.array();
    for (const auto& value : array) {
        // One non-string rejects the whole message, while a foreign link is only skipped, so a
        // complete message can yield an empty list.
        if (!value.isString()) return std::unexpected(HandoverError::Malformed);
        if (isDeepLink(value.toString())) urls << value.toString();
    }
    return urls;
}

}  // namespace parlune::platform
