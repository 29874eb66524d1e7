#pragma once

// The message a new process hands the running instance over the per-user socket: a 4-byte big-endian
// length, then that many bytes of a UTF-8 JSON array of URL strings. Any local process of this user can
// write to the socket, so the reader takes nothing on trust.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "platform/linux/local_socket_deep_links.h"

namespace parlune::platform {

// Whether the text could be one of our links: it starts with "parlune:" in any letter case.
bool isDeepLink(const QString& text);

// The whole message for `urls`; nothing when their JSON exceeds kMaxDeepLinkMessageBytes.
std::optional<QByteArray> encodeHandover(const QStringList& urls);

enum class HandoverError {
    Oversized,  // the length says more than kMaxDeepLinkMessageBytes, or bytes follow the message
    Malformed,  // not a JSON array of strings
};

// The bytes received so far: nothing while the message is incomplete; once it is whole, the links in it
// that are ours, in order (the others are dropped); an error when it can never become a valid message.
std::expected<std::optional<QStringList>, HandoverError> readHandover(const QByteArray& received);

}  // namespace parlune::platform
