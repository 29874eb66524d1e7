/*
 * Builds a multipart form from the given fields and the file, posts it, and turns the HTTP status
 * into the command's answer. The link and the file's media type are checked before a client is
 * made, so bad input is answered without network traffic. Ownership of the form passes from a
 * local pointer to the response once the request has started, and the finished handler keeps the
 * client alive until then.
 */
#include "transfer/upload.h"

#include <QHttpMultiPart>
#include <QJsonValue>
#include <QNetworkReply>
#include <memory>
#include <optional>

#include "links/web_url.h"
#include "transfer/media_type.h"
#include "transfer/transfer_client.h"

namespace parlune::transfer {

namespace {

const QString kInvalidUrl = QStringLiteral("Geçersiz yükleme bağlantısı.");
const QString kNotHttp = QStringLiteral("Yalnızca http veya https yükleme bağlantıları desteklenir.");
const QString kBadMediaType = QStringLiteral("Dosya türü yükleme isteğine eklenemedi.");
const QString kNoClient = QStringLiteral("Yükleme istemcisi hazırlanamadı.");
const QString kNoConnection = QStringLiteral("Dosya depolama servisine güvenli bağlantı kurulamadı.");

// The exact spelling "Content-Type" wins over "content-type"; no other spelling counts.
std::optional<QString> fileContentType(const QList<std::pair<QString, QString>>& fields) {
    // The spelling is the outer loop, so it outranks field order: "content-type" listed first
    // still loses to a later "Content-Type". Among fields with the same spelling, the first one
    // wins.
    for (const QString& name : {QStringLiteral("Content-Type"), QStringLiteral("content-type")}) {
        for (const auto& [fieldName, value] : fields) {
            if (fieldName == name) return value;
        }
    }
    return std::nullopt;
}

// Working on UTF-8 bytes is enough, since the bytes of a non-ASCII character are all 0x80 or above
// and cannot match these cases. The name a"b becomes a%22b; a percent sign already in the name
// stays as it is.
QByteArray escapedQuotedName(const QString& name) {
    QByteArray escaped;
    for (const char c : name.toUtf8()) {
        switch (c) {
            case '"':
                escaped += "%22";
                break;
            case '\r':
                escaped += "%0D";
                break;
            case '\n':
                escaped += "%0A";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

QByteArray formDataDisposition(const QString& name, const std::optional<QString>& fileName) {
    QByteArray disposition = "form-data; name=\"" + escapedQuotedName(name) + '"';
    // An absent file name leaves the parameter out, while an empty one still writes filename="".
    if (fileName) disposition += "; filename=\"" + escapedQuotedName(*fileName) + '"';
    return disposition;
}

// Success answers null. The two statuses with their own text are tested before the general case,
// which puts the number in the message, so 500 ends in "(500)".
bridge::Answer uploadAnswerForStatus(int status) {
    if (status >= 200 && status <= 299) return QJsonValue();
    if (status == 413) return bridge::fail(QStringLiteral("Dosya boyutu izin verilen sınırı aşıyor."));
    if (status == 404) return bridge::fail(QStringLiteral("Dosya depolama alanı hazır değil."));
    return bridge::fail(QStringLiteral("Dosya yüklenemedi (%1).").arg(status));
}

void uploadPresignedPost(const QString& url, const QList<std::pair<QString, QString>>& fields,
                         const QString& fileName, QByteArray bytes, bridge::Reply reply) {
    const auto parsed = links::parseWebUrl(url);
    if (!parsed) {
        reply(bridge::fail(parsed.error() == links::WebUrlError::Invalid ? kInvalidUrl : kNotHttp));
        return;
    }

    // Until the request starts, this pointer owns the form and its parts, so the early returns
    // below free them.
    auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", formDataDisposition(name));
        part.setBody(value.toUtf8());
        body->append(part);
    }
    QHttpPart filePart;
    filePart.setRawHeader("Content-Disposition", formDataDisposition(QStringLiteral("file"), fileName));
    // The matching field has already been added as a form part of its own; here its value also
    // becomes the header of the file part. Without such a field the part carries no type.
    if (const auto contentType = fileContentType(fields)) {
        // Checked before it becomes a header: a malformed value could otherwise break the part apart.
        if (!isValidMediaType(*contentType)) {
            reply(bridge::fail(kBadMediaType));
            return;
        }
        // The check above admits ASCII only, so this conversion loses nothing.
        filePart.setRawHeader("Content-Type", contentType->toLatin1());
    }
    filePart.setBody(bytes);
    body->append(filePart);

    auto client = makeTransferClient(*parsed);
    if (!client) {
        reply(bridge::fail(kNoClient));
        return;
    }
    QNetworkReply* response = (*client)->post(transferRequest(*parsed), body.get());
    body.release()->setParent(response);  // the body must live as long as the request sends it

    QObject::connect(
        response, &QNetworkReply::finished, response, [response, client = *client, reply = std::move(reply)] {
            response->deleteLater();
            // The storage service's body is never read, only its status.
            const QVariant status = response->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Any HTTP answer has a status, even one Qt counts as an error, so a 403 goes on to
            // uploadAnswerForStatus. Only an exchange that got no answer ends here.
            if (!status.isValid()) {
                reply(bridge::fail(kNoConnection));
                return;
            }
            reply(uploadAnswerForStatus(status.toInt()));
        });
}

}  // namespace parlune::transfer
