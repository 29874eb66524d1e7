#include "config/content_security_policy.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace parlune::config {

namespace {

const QStringList kLoopbackHttp = {"http://localhost:*", "http://127.0.0.1:*", "https://localhost:*",
                                   "https://127.0.0.1:*"};
const QStringList kLoopbackSockets = {"ws://localhost:*", "ws://127.0.0.1:*", "wss://localhost:*",
                                      "wss://127.0.0.1:*"};

}  // namespace

QString contentSecurityPolicy(Profile profile, const QString& serviceDomain) {
    const bool development = profile == Profile::Development;
    const QStringList web = {"https://" + serviceDomain, "https://*." + serviceDomain};
    const QStringList sockets = {"wss://" + serviceDomain, "wss://*." + serviceDomain};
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
