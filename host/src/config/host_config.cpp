#include "config/host_config.h"

#include "build_settings.h"

namespace parlune::config {

QSet<QString> mainWindowGrants() {
    return {
        // application information
        "app.getName",
        "app.getVersion",
        "app.getFrameworkVersion",
        "app.getIdentifier",
        // events
        "event.emit",
        "event.emitTo",
        // notifications: every operation is granted; this host answers the first three
        "notification.isPermissionGranted",
        "notification.requestPermission",
        "notification.notify",
        "notification.registerActionTypes",
        "notification.listenForActions",
        // window: default queries and the operations the client uses
        "window.isFocused",
        "window.isVisible",
        "window.isMinimized",
        "window.isMaximized",
        "window.isFullscreen",
        "window.innerSize",
        "window.outerPosition",
        "window.scaleFactor",
        "window.title",
        "window.close",
        "window.minimize",
        "window.toggleMaximize",
        "window.unminimize",
        "window.show",
        "window.setFocus",
        "window.startDragging",
        "window.requestUserAttention",
        // launch at login
        "autostart.enable",
        "autostart.disable",
        "autostart.isEnabled",
        // deep links
        "deepLink.getCurrent",
        // global shortcuts
        "globalShortcut.register",
        "globalShortcut.unregister",
        "globalShortcut.isRegistered",
        // the signed-in user's token pair
        "credentials.load",
        "credentials.save",
        "credentials.clear",
    };
}

std::expected<HostConfig, QString> buildHostConfig() {
    HostConfig config;
    config.version = QString::fromLatin1(build::kVersion);

    const QString profile = QString::fromLatin1(build::kProfile);
    if (profile == u"production") {
        config.profile = Profile::Production;
    } else if (profile == u"development") {
        config.profile = Profile::Development;
    } else {
        return std::unexpected("unknown build profile \"" + profile + "\"");
    }

    config.serviceOrigin = QUrl(QString::fromUtf8(build::kServiceOrigin), QUrl::StrictMode);
    if (!config.serviceOrigin.isValid() || config.serviceOrigin.isRelative() ||
        config.serviceOrigin.host().isEmpty()) {
        return std::unexpected("the service origin \"" + QString::fromUtf8(build::kServiceOrigin) +
                               "\" is not an absolute URL");
    }
    config.contentSecurityPolicy = contentSecurityPolicy(config.profile, config.serviceOrigin.host());

    config.devServerUrl = QUrl(QString::fromUtf8(build::kDevServerUrl));
    config.loadDevServer = build::kLoadDevServer && config.profile == Profile::Development;
    if (config.loadDevServer && !config.devServerUrl.isValid()) {
        return std::unexpected(QStringLiteral("the development server address is not a URL"));
    }

    const QString endpoint = QString::fromUtf8(build::kUpdateEndpoint);
    if (!endpoint.isEmpty()) config.updater.endpoints << endpoint;
    config.updater.publicKey = QString::fromLatin1(build::kUpdatePublicKey);

    config.grantedRequests = mainWindowGrants();
    return config;
}

}  // namespace parlune::config
