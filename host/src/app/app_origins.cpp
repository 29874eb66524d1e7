#include "app/app_origins.h"

#include <algorithm>

#include "app/asset_scheme.h"

namespace parlune::app {

namespace {

int defaultPort(const QString& scheme) {
    if (scheme == u"http" || scheme == u"ws") return 80;
    if (scheme == u"https" || scheme == u"wss") return 443;
    return -1;
}

bool isOpaque(const QUrl& url) {
    return !url.isValid() || url.host().isEmpty();
}

}  // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
    if (isOpaque(a) || isOpaque(b)) return false;
    // QUrl keeps the scheme and a registered host name in lower case.
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

QString serializedOrigin(const QUrl& url) {
    if (isOpaque(url)) return {};
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    if (url.port() != defaultPort(url.scheme())) origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

AppOrigins::AppOrigins(const QUrl& devServer)
    : home_(assetUrl(QStringLiteral("/index.html"))),
      origins_{home_},
      devOrigin_(serializedOrigin(devServer)) {
    if (devOrigin_.isEmpty()) return;
    home_ = devServer;
    origins_.push_back(devServer);
}

bool AppOrigins::contains(const QUrl& url) const {
    return std::ranges::any_of(origins_, [&url](const QUrl& origin) { return sameOrigin(url, origin); });
}

}  // namespace parlune::app
