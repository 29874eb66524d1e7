#include "transfer/transfer_client.h"

#include <QNetworkProxyFactory>
#include <QSslSocket>

namespace parlune::transfer {

namespace {

constexpr int kMaxRedirects = 10;

// Per client rather than QNetworkProxyFactory::setUseSystemConfiguration, which would change every
// network user in the process.
class SystemProxyFactory final : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

}  // namespace

std::expected<std::shared_ptr<QNetworkAccessManager>, QString> makeTransferClient(const QUrl& url) {
    if (url.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
        return std::unexpected(QStringLiteral("Yükleme istemcisi hazırlanamadı."));
    }
    auto owned = std::make_unique<QNetworkAccessManager>();
    owned->setProxyFactory(std::make_unique<SystemProxyFactory>().release());  // the manager takes ownership
    return std::shared_ptr<QNetworkAccessManager>(
        owned.release(), [](QNetworkAccessManager* manager) { manager->deleteLater(); });
}

QNetworkRequest transferRequest(const QUrl& url) {
    QNetworkRequest request(url);
    // Qt refuses https-to-http redirects under this policy: a presigned link must not be fetched or sent
    // in the clear because a server said so.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(0);
    return request;
}

}  // namespace parlune::transfer
