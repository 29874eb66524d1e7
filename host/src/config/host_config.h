#pragma once

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>

#include "config/content_security_policy.h"

namespace parlune::config {

struct WindowConfig {
    QString label = QStringLiteral("main");
    QString title = QStringLiteral("Parlune");
    QSize size{1280, 800};
    QSize minimumSize{900, 600};
    bool decorations = false;
    bool resizable = true;
    bool visible = true;
    bool focused = true;
};

struct UpdaterConfig {
    QStringList endpoints;
    QString publicKey;  // minisign public key, one line of base64; empty when the build has none
    QString windowsInstallMode = QStringLiteral("passive");
};

struct HostConfig {
    QString productName = QStringLiteral("Parlune");
    QString version;
    QString identifier = QStringLiteral("com.kivo.parlune.beta");
    QString deepLinkScheme = QStringLiteral("parlune");
    Profile profile = Profile::Development;
    QUrl serviceOrigin;
    QString contentSecurityPolicy;
    // Development builds may load the client from the Vite server instead of the embedded files.
    QUrl devServerUrl;
    bool loadDevServer = false;
    WindowConfig window;
    UpdaterConfig updater;
    // Platform-service requests the main window may make ("window.minimize"); host commands are
    // always allowed and not listed.
    QSet<QString> grantedRequests;
};

// Builds the configuration compiled into this executable. Fails only when the build settings
// themselves are unusable (for example a service origin that is not an absolute URL).
std::expected<HostConfig, QString> buildHostConfig();

QSet<QString> mainWindowGrants();

}  // namespace parlune::config
