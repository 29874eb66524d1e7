/*
 * Saves a linked file in asynchronous stages: the link is checked, the dialog asks for a path, the
 * body is fetched, and a pool job writes it. Each stage starts the next from its completion
 * callback and passes the reply along, so a failure at any stage answers at once and starts
 * nothing further. The body is held in memory until the response has finished, so the disk is not
 * touched before the whole answer has arrived.
 */
#include "transfer/download.h"

#include <QFile>
#include <QJsonValue>
#include <QNetworkReply>
#include <QSaveFile>

#include "app/blocking_pool.h"
#include "links/web_url.h"
#include "transfer/file_name.h"
#include "transfer/transfer_client.h"

namespace parlune::transfer {

namespace {

const QString kInvalidUrl = QStringLiteral("Geçersiz dosya bağlantısı.");
const QString kNotHttp = QStringLiteral("Yalnızca http veya https dosyaları indirilebilir.");
const QString kNoDialog = QStringLiteral("Kaydetme penceresi açılamadı.");
const QString kNoClient = QStringLiteral("Yükleme istemcisi hazırlanamadı.");
const QString kFetchFailed = QStringLiteral("Dosya indirilemedi.");
const QString kBodyFailed = QStringLiteral("Dosya verisi okunamadı.");
const QString kWriteFailed = QStringLiteral("Dosya diske yazılamadı.");

// The bytes move into the writing job, while the path is copied into both lambdas: one writes to
// it, the other answers with it.
void saveBody(const QString& path, QByteArray body, const bridge::Reply& reply) {
    app::runBlocking(
        [path, body = std::move(body)]() -> std::expected<void, QString> {
            try {
                return writeFileAtomically(path, body);
            } catch (...) {
                // An exception, for example from a failed allocation, becomes an ordinary error,
                // so the second lambda still has a result to answer with.
                return std::unexpected(kWriteFailed);
            }
        },
        [path, reply](std::expected<void, QString> written) {
            if (!written) {
                reply(bridge::fail(written.error()));
                return;
            }
            reply(QJsonValue(targetPathToString(QFile::encodeName(path))));
        });
}

void fetchAndSave(const QUrl& url, const QString& path, bridge::Reply reply) {
    auto client = makeTransferClient(url);
    if (!client) {
        reply(bridge::fail(kNoClient));
        return;
    }
    QNetworkReply* response = (*client)->get(transferRequest(url));
    // The lambda holds the client until the response is gone.
    QObject::connect(response, &QNetworkReply::finished, response,
                     [response, client = *client, path, reply = std::move(reply)] {
                         // Deletion waits for the event loop, so the response can still be read
                         // below.
                         response->deleteLater();
                         // The status is tested before error() because Qt also sets an error for
                         // 4xx and 5xx answers: a 404 must give kFetchFailed, while a 200 cut off
                         // midway passes this test and gives kBodyFailed.
                         const QVariant status =
                             response->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         // No status means the server never answered; any other than 2xx is a refusal.
                         if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299) {
                             reply(bridge::fail(kFetchFailed));
                             return;
                         }
                         // A 2xx answer whose body broke off midway.
                         if (response->error() != QNetworkReply::NoError) {
                             reply(bridge::fail(kBodyFailed));
                             return;
                         }
                         saveBody(path, response->readAll(), reply);
                     });
}

}  // namespace

std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // No direct-write fallback: in a folder where no temporary file can be made, fail instead of
    // truncating the target in place.
    file.setDirectWriteFallback(false);
    // The order matters: commit() does the rename and runs only after a full write. An empty body
    // passes too, since 0 bytes written equals size 0, and leaves an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return std::unexpected(kWriteFailed);
    }
    return {};
}

void downloadAttachmentToPath(const QString& url, const QString& fileName, platform::SaveDialog& dialog,
                              bridge::Reply reply) {
    const auto parsed = links::parseWebUrl(url);
    if (!parsed) {
        reply(bridge::fail(parsed.error() == links::WebUrlError::Invalid ? kInvalidUrl : kNotHttp));
        return;
    }
    // The lambda owns copies of the parsed link and the reply, because the answer may come after
    // this function has returned. Only the suggested name is sanitized; the path the user picks is
    // used as chosen.
    dialog.ask(sanitizeFileName(fileName),
               [url = *parsed, reply = std::move(reply)](platform::Result<std::optional<QString>> chosen) {
                   if (!chosen) {
                       reply(bridge::fail(kNoDialog));
                   } else if (!chosen->has_value()) {
                       reply(QJsonValue());  // cancelled: nothing is fetched
                   } else {
                       fetchAndSave(url, **chosen, reply);
                   }
               });
}

}  // namespace parlune::transfer
