#include "config/content_security_policy.h"

#include <QHostAddress>
#include <QStringList>
#include <utility>
#include <vector>

namespace parlune::config {

namespace {

const QStringList kLoopbackHttp = {"http://localhost:*", "http://127.0.0.1:*", "https://localhost:*",
                                   "https://127.0.0.1:*"};
const QStringList kLoopbackSockets = {"ws://localhost:*", "ws://127.0.0.1:*", "wss://localhost:*",
                                      "wss://127.0.0.1:*"};

// The origin under `scheme`, then every subdomain of it; an address has no subdomains. The port is kept
// as written, so a service on a non-default port (the local one) is reachable and nothing else there.
QStringList originSources(const QString& scheme, const QUrl& origin) {
    const QString authority = origin.authority(QUrl::FullyEncoded);
    QStringList sources{scheme + QStringLiteral("://") + authority};
    if (QHostAddress(origin.host()).isNull()) sources << scheme + QStringLiteral("://*.") + authority;
    return sources;
}

}  // namespace

QString contentSecurityPolicy(Profile profile, const QUrl& serviceOrigin) {
    const bool development = profile == Profile::Development;
    const bool tls = serviceOrigin.scheme() == u"https";
    const QStringList web = originSources(serviceOrigin.scheme(), serviceOrigin);
    const QStringList sockets =
        originSources(tls ? QStringLiteral("wss") : QStringLiteral("ws"), serviceOrigin);
    const QStringList devWeb = development ? kLoopbackHttp : QStringList{};
    const QStringList devSockets = development ? kLoopbackHttp + kLoopbackSockets : QStringList{};

    // The bridge travels over the webview's own channel, not over the network, so connect-src needs
    // no source for it.
    const std::vector<std::pair<QString, QStringList>> directives = {
        {"default-src", {"'self'", "asset:", "data:", "blob:"}},
        {"base-uri", {"'self'"}},
        {"form-action", {"'self'"}},
        {"object-src", {"'none'"}},
        {"frame-ancestors", {"'none'"}},
        // Frames would otherwise fall back to default-src and take data: and blob: documents; the client
        // has no frames.
        {"frame-src", {"'none'"}},
        {"img-src", QStringList{"'self'", "asset:", "data:", "blob:"} + devWeb + web},
        {"media-src", QStringList{"'self'", "asset:", "data:", "blob:"} + devWeb + web},
        {"font-src", QStringList{"'self'", "data:"} + devWeb + web},
        {"style-src", {"'self'", "'unsafe-inline'"}},
        {"script-src", development ? QStringList{"'self'", "'unsafe-eval'", "'wasm-unsafe-eval'"}
                                   : QStringList{"'self'", "'wasm-unsafe-eval'"}},
        {"worker-src", {"'self'", "blob:"}},
        {"connect-src", QStringList{"'self'"} + devSockets + web + sockets},
    };

    QStringList parts;
    for (const auto& [name, sources] : directives) parts << name + u' ' + sources.join(u' ');
    return parts.join(QStringLiteral("; ")) + u';';
}

}  // namespace parlune::config
