/*
 * Turns the settings compiled into the executable into a checked HostConfig, or into an error text
 * for the first setting that fails. compiledBuildSettings supplies the raw strings, and
 * buildHostConfig checks the profile, then the service origin, then, in a development build, the
 * dev server. The page policy is derived from the profile and the origin, so it comes after both
 * checks. No state is kept between calls.
 */
#include "config/host_config.h"

#include <QHostAddress>

#include "build_settings.h"

namespace parlune::config {

namespace {

bool isLoopbackHost(const QString& host) {
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

bool isWebUrl(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

bool isOrigin(const QUrl& url) {
    return isWebUrl(url) && url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == u"/") &&
           !url.hasQuery() && !url.hasFragment();
}

}  // namespace

// buildHostConfig grants this same set in both profiles, so a name added here is granted in
// production too.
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

BuildSettings compiledBuildSettings() {
    return {
        .profile = QString::fromUtf8(build::kProfile),
        .serviceOrigin = QString::fromUtf8(build::kServiceOrigin),
        .devServerUrl = QString::fromUtf8(build::kDevServerUrl),
        .updateEndpoint = QString::fromUtf8(build::kUpdateEndpoint),
        .updatePublicKey = QString::fromUtf8(build::kUpdatePublicKey),
        .version = QString::fromUtf8(build::kVersion),
    };
}

std::expected<HostConfig, QString> buildHostConfig(const BuildSettings& settings) {
    HostConfig config;
    config.version = settings.version;

    const QString& profile = settings.profile;
    // The match is exact: "Production" or an empty string is an error, and never falls back to the
    // default profile.
    if (profile == u"production") {
        config.profile = Profile::Production;
    } else if (profile == u"development") {
        config.profile = Profile::Development;
    } else {
        return std::unexpected("unknown build profile \"" + profile + "\"");
    }

    const QString& origin = settings.serviceOrigin;
    // Strict mode leaves a malformed address invalid instead of repairing it. The errors below
    // therefore quote the setting's own text, not the parsed URL.
    config.serviceOrigin = QUrl(origin, QUrl::StrictMode);
    if (!isOrigin(config.serviceOrigin)) {
        return std::unexpected("the service origin \"" + origin +
                               "\" is not an http or https origin (no path, query or user name)");
    }
    // Tokens and messages would cross the network in the clear.
    if (config.serviceOrigin.scheme() == u"http" && !isLoopbackHost(config.serviceOrigin.host())) {
        return std::unexpected("the service origin \"" + origin +
                               "\" must use https unless it is on this machine");
    }
    config.contentSecurityPolicy = contentSecurityPolicy(config.profile, config.serviceOrigin);

    // In a production build the setting is ignored and devServerUrl stays empty.
    if (config.profile == Profile::Development) {
        // The dev server's pages get the bridge, so it must be one of ours on this machine.
        const QString& devServer = settings.devServerUrl;
        config.devServerUrl = QUrl(devServer, QUrl::StrictMode);
        // Unlike the service origin, this address may carry a path or query, so it is checked as a
        // web URL only.
        if (!isWebUrl(config.devServerUrl) || !isLoopbackHost(config.devServerUrl.host())) {
            return std::unexpected("the development server address \"" + devServer +
                                   "\" is not an http or https URL on this machine");
        }
    }

    // Without this test, a build with no update endpoint would get a list holding one empty string
    // instead of an empty list.
    if (!settings.updateEndpoint.isEmpty()) config.updater.endpoints << settings.updateEndpoint;
    config.updater.publicKey = settings.updatePublicKey;

    config.grantedRequests = mainWindowGrants();
    return config;
}

}  // namespace parlune::config
