#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/app_origins.h"
#include "app/asset_scheme.h"
#include "app/host_services.h"
#include "app/large_stack_thread.h"
#include "app/main_window.h"
#include "app/web_page.h"
#include "bridge/bridge_host.h"
#include "bridge/host_commands.h"
#include "bridge/page_script.h"
#include "bridge/platform_requests.h"
#include "config/host_config.h"
#include "tray/tray_icon.h"

namespace parlune::app {

namespace {

constexpr std::size_t kConfigThreadStack = std::size_t{8} * 1024 * 1024;

config::HostConfig buildConfigOrExit() {
    std::expected<config::HostConfig, QString> built = std::unexpected(QStringLiteral("not built"));
    if (!runOnThreadWithStack(kConfigThreadStack, [&built] { built = config::buildHostConfig(); })) {
        qFatal("unable to create thread with 8MiB stack");
    }
    if (!built) {
        std::fprintf(stderr, "parlune: invalid build configuration: %s\n", qPrintable(built.error()));
        std::exit(101);
    }
    return std::move(*built);
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QStringList deepLinksIn(const QStringList& arguments, const QString& scheme) {
    QStringList links;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(scheme + u':', Qt::CaseInsensitive)) links << argument;
    }
    return links;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const char* size : {"32x32", "128x128", "128x128@2x"}) {
        icon.addFile(QStringLiteral(":/parlune/icons/%1.png").arg(QLatin1String(size)));
    }
    return icon;
}

}  // namespace

int runApplication(int argc, char** argv, std::span<const EmbeddedAsset> assets) {
    const config::HostConfig config = buildConfigOrExit();
    const QStringList arguments = argumentList(argc, argv);

    // A link opened while the application runs belongs to the running instance.
    const QStringList links = deepLinksIn(arguments, config.deepLinkScheme);
    if (!links.isEmpty() && platform::handOverToRunningInstance(links)) return 0;

    registerAssetScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(config.productName);
    QApplication::setApplicationVersion(config.version);
    QApplication::setOrganizationDomain(QStringLiteral("kivo.com"));
    QApplication::setDesktopFileName(QStringLiteral("parlune"));
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    // Host services, in their fixed order.
    HostServices services;
    services.deepLinks = platform::makeDeepLinks(arguments);
    services.deepLinks->listen();
    services.notifier = platform::makeNotifier();
    services.shortcuts = platform::makeGlobalShortcuts();
    services.launchAtLogin = platform::makeLaunchAtLogin();
    services.updater = std::make_unique<updater::Updater>(config.updater);
    services.saveDialog = platform::makeSaveDialog();
    services.browser = platform::makeBrowserLauncher();
    services.credentials = platform::makeCredentialStore();
    services.screenCapture = std::make_unique<RefuseScreenCapture>();

    // The command handler and the platform requests. The window, bridge and tray they reach are
    // created below; requests cannot arrive before the page exists.
    MainWindow* window = nullptr;
    bridge::BridgeHost* bridgeHost = nullptr;
    std::optional<tray::Tray> trayIcon;
    bridge::RequestRegistry registry(config.grantedRequests);
    bridge::registerHostCommands(registry, services, [&trayIcon]() -> const tray::TrayMenuState* {
        return trayIcon ? trayIcon->state.get() : nullptr;
    });
    bridge::registerPlatformRequests(registry, services, config, window, bridgeHost);

    // The page: our own origin only, with its storage kept between runs.
    const AppOrigins appOrigins(config.devServerUrl);
    QWebEngineProfile profile(QStringLiteral("parlune"));
    profile.setPersistentStoragePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                     QStringLiteral("/webview"));
    AssetSchemeHandler assetHandler(AssetTable(assets), config.contentSecurityPolicy);
    profile.installUrlSchemeHandler(kAssetScheme, &assetHandler);
    profile.scripts()->insert(bridge::bridgePageScript(config.window.label, appOrigins.devOrigin()));
    // Downloads started by the page are refused: files are saved through the download command.
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* request) { request->cancel(); });

    WebPage page(&profile, appOrigins, *services.screenCapture);
    bridge::BridgeHost host(registry, config.window.label,
                            [&page, &appOrigins] { return appOrigins.contains(page.url()); });
    bridgeHost = &host;  // NOLINT(clang-analyzer-deadcode.DeadStores): read by the request handlers
    QWebChannel channel;
    channel.registerObject(QStringLiteral("parlune"), &host);
    page.setWebChannel(&channel);

    // The window "main".
    MainWindow mainWindow(config.window, &page);
    window = &mainWindow;  // NOLINT(clang-analyzer-deadcode.DeadStores): read by the request handlers
    QObject::connect(&mainWindow, &MainWindow::focusChanged, &host, [&host](bool focused) {
        host.emitEvent(QStringLiteral("window.focusChanged"), focused);
    });
    QObject::connect(&mainWindow, &MainWindow::resized, &host, [&host](QSize size) {
        host.emitEvent(QStringLiteral("window.resized"),
                       QJsonObject{{"width", size.width()}, {"height", size.height()}});
    });
    QObject::connect(services.deepLinks.get(), &platform::DeepLinks::newUrls, &host,
                     [&host](const QStringList& urls) {
                         host.emitEvent(QStringLiteral("deepLink.newUrls"), QJsonArray::fromStringList(urls));
                     });
    page.load(appOrigins.home());
    if (config.window.visible) mainWindow.show();
    if (config.window.focused) mainWindow.activateWindow();

    // Start-up step: the tray, then "--hidden".
    tray::TrayActions actions;
    actions.showMainWindow = [&mainWindow] { mainWindow.showAndFocus(); };
    actions.toggleMainWindow = [&mainWindow] {
        if (mainWindow.isVisible()) {
            mainWindow.hide();
        } else {
            mainWindow.showAndFocus();
        }
    };
    actions.quit = [] { QApplication::exit(0); };
    actions.emitTrayAction = [&host](const QString& kind, const QString& presence) {
        host.emitEvent(QStringLiteral("parlune://tray-action"),
                       QJsonObject{{"kind", kind},
                                   {"presence", presence.isEmpty() ? QJsonValue() : QJsonValue(presence)}});
    };
    trayIcon = tray::setupTray(QApplication::windowIcon(), actions);
    if (arguments.contains(QStringLiteral("--hidden"))) mainWindow.hide();

    const int status = QApplication::exec();
    page.setWebChannel(nullptr);
    return status;
}

}  // namespace parlune::app
