/*
 * Validates and normalises the address on the calling thread, then hands the launch to the
 * blocking pool and replies with its outcome.
 */
#include "links/open_external_url.h"

#include <QJsonValue>

#include "app/blocking_pool.h"
#include "links/web_url.h"

namespace parlune::links {

namespace {
const QString kInvalidUrl = QStringLiteral("Geçersiz bağlantı.");
const QString kNotHttp = QStringLiteral("Yalnızca http veya https bağlantıları açılabilir.");
const QString kTaskFailed = QStringLiteral("Bağlantı açılamadı.");
}  // namespace

void openExternalUrl(const QString& url, platform::BrowserLauncher& launcher, bridge::Reply reply) {
    const auto parsed = parseWebUrl(url);
    if (!parsed) {
        reply(bridge::fail(parsed.error() == WebUrlError::Invalid ? kInvalidUrl : kNotHttp));
        return;
    }
    // The normalised form is opened, never the caller's text.
    const QString normalized = encodedWebUrl(*parsed);

    // The address is captured by value because the work may run after this function has returned.
    app::runBlocking(
        [&launcher, normalized]() -> platform::Status {
            try {
                return launcher.open(normalized);
            } catch (...) {
                // An exception becomes an ordinary failure, so the caller still gets an answer
                // instead of waiting for one.
                return std::unexpected(kTaskFailed);
            }
        },
        [reply = std::move(reply)](platform::Status opened) {
            reply(opened ? bridge::Answer(QJsonValue()) : bridge::fail(opened.error()));
        });
}

}  // namespace parlune::links
