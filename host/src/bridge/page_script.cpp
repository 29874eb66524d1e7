/*
 * Builds the script injected into the page: the channel library and the bridge source are read
 * from built-in resources, the bridge's placeholders are filled in, and both are wrapped in one
 * function. A missing resource ends the program through qFatal().
 */
#include "bridge/page_script.h"

#include <QFile>

#include "app/asset_scheme.h"

namespace parlune::bridge {

namespace {
QString readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing built-in resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QString jsStringContent(QString text) {
    // Backslashes must go first: it's becomes it\'s, while the other order would double the new
    // backslash and let the quote end the string.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
}
}  // namespace

QWebEngineScript bridgePageScript(const QString& windowLabel, const QString& devOrigin) {
    QString bridge = readResource(QStringLiteral(":/parlune/page_bridge.js"));
    bridge.replace(QStringLiteral("%ASSET_SCHEME%"), QString::fromLatin1(app::kAssetScheme))
        .replace(QStringLiteral("%DEV_ORIGIN%"),
                 jsStringContent(devOrigin.isEmpty() ? QStringLiteral("-") : devOrigin))
        .replace(QStringLiteral("%WINDOW_LABEL%"), jsStringContent(windowLabel));

    // The channel library stays private to this function: the page gets only the bridge object.
    const QString source = QStringLiteral("(function () {\n%1\n%2\n})();")
                               .arg(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")), bridge);

    QWebEngineScript script;
    script.setName(QStringLiteral("parlune-bridge"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world shares its globals with the page's own scripts; from another world they could
    // not see the bridge object.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace parlune::bridge
