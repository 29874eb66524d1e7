#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "bridge/answer.h"

namespace parlune::transfer {

// The `upload_presigned_post` command: posts `bytes` as the part "file" of a multipart/form-data body
// after the storage service's `fields`, in the given order. Answers null or an error text. Call on the
// main thread.
void uploadPresignedPost(const QString& url, const QList<std::pair<QString, QString>>& fields,
                         const QString& fileName, QByteArray bytes, bridge::Reply reply);

// The storage service's answer status as the command's answer.
bridge::Answer uploadAnswerForStatus(int status);

// The Content-Disposition value of one form part. Quotes, CR and LF in the names are percent-encoded as
// browsers do, so a name cannot end the header or start another.
QByteArray formDataDisposition(const QString& name, const std::optional<QString>& fileName = std::nullopt);

}  // namespace parlune::transfer
