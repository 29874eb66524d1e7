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
    Profile profile = Profile::Production;
    QUrl serviceOrigin;
    QString contentSecurityPolicy;
    // Set only in a development build, which loads the client from this dev server instead of the
    // embedded files.
    QUrl devServerUrl;
    WindowConfig window;
    UpdaterConfig updater;
    // Platform-service requests the main window may make ("window.minimize"); host commands are
    // always allowed and not listed.
    QSet<QString> grantedRequests;
};

// The build's settings as scripts/config.env (or a -D) gave them, before they are checked.
struct BuildSettings {
    QString profile;  // "production" or "development"
    QString serviceOrigin;
    QString devServerUrl;
    QString updateEndpoint;
    QString updatePublicKey;
    QString version;
};
BuildSettings compiledBuildSettings();

// Builds the host configuration from `settings`, by default those compiled into this executable. Fails only
// when the build settings themselves are unusable or unsafe (for example a service origin that is not an
// absolute URL, plain http to another machine, or a dev server that is not on this one).
std::expected<HostConfig, QString> buildHostConfig(const BuildSettings& settings = compiledBuildSettings());

QSet<QString> mainWindowGrants();

}  // namespace parlune::config
