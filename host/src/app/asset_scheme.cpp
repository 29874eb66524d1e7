#include "app/asset_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace parlune::app {

QUrl assetUrl(const QString& path) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kAssetScheme));
    url.setHost(QString::fromLatin1(kAssetHost));
    url.setPath(path.startsWith(u'/') ? path : u'/' + path);
    return url;
}

void registerAssetScheme() {
    QWebEngineUrlScheme scheme(kAssetScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure, local scheme gives the page a secure context (media capture, worklets, WebAssembly).
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

AssetSchemeHandler::AssetSchemeHandler(AssetTable assets, QString policy, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets), policy_(std::move(policy)) {}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QByteArray path = job->requestUrl().path(QUrl::FullyDecoded).toUtf8();
    const EmbeddedAsset* asset =
        assets_.resolve(std::string_view(path.constData(), static_cast<size_t>(path.size())));
    if (asset == nullptr) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto content = AssetTable::decompress(*asset);
    if (!content) {
        qWarning("%s", qPrintable(content.error()));
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    const QByteArray mimeType(asset->mimeType.data(), static_cast<qsizetype>(asset->mimeType.size()));
    if (mimeType == "text/html") *content = withPolicyMeta(*content, policy_);

    auto* body = new QBuffer(job);  // owned by the job, which outlives the read
    body->setData(*content);
    body->open(QIODevice::ReadOnly);
    job->reply(mimeType, body);
}

}  // namespace parlune::app
