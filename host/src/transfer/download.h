#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

#include "bridge/answer.h"
#include "platform/platform.h"

namespace parlune::transfer {

// The `download_attachment_to_path` command: asks the user where to save, fetches `url` and writes the
// body there. Answers the saved path, null when the user cancelled, or an error text. Call on the main
// thread; `dialog` need only live until its ask() returns.
void downloadAttachmentToPath(const QString& url, const QString& fileName, platform::SaveDialog& dialog,
                              bridge::Reply reply);

// Replaces `path` with `bytes` all at once: the data goes to a temporary file beside it that is renamed
// over the target only when complete, so a failure leaves any earlier file untouched and no fragment
// behind. Blocks; run it on the blocking pool.
std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace parlune::transfer
