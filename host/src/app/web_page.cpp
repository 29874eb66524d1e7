#include "app/web_page.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineSettings>

#include "app/page_permissions.h"

namespace parlune::app {

namespace {
Q_LOGGING_CATEGORY(pageLog, "parlune.page")
}

WebPage::WebPage(QWebEngineProfile* profile, AppOrigins appOrigins, ScreenCaptureConsent& screenCapture,
                 QObject* parent)
    : QWebEnginePage(profile, parent), appOrigins_(std::move(appOrigins)), screenCapture_(screenCapture) {
    // The page comes from a local scheme yet talks to the service over HTTP(S) and WebSocket; what it
    // may reach is narrowed by the page's content security policy, not by this switch.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &WebPage::onFeaturePermissionRequested);
    connect(this, &QWebEnginePage::urlChanged, this, &WebPage::onUrlChanged);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    // Every frame stays on our own origin. A data: or about: document in the main frame (a dropped link,
    // a script) would replace the application, and the client has no frames of its own to load.
    if (appOrigins_.contains(url)) return true;
    qCWarning(pageLog) << "navigation refused:" << url.toDisplayString();
    return false;
}

void WebPage::onUrlChanged(const QUrl& url) {
    // Chromium commits about:blank in the main frame without asking acceptNavigationRequest. A blank
    // window is not the application, so the application comes back.
    if (url.isEmpty() || appOrigins_.contains(url)) return;
    qCWarning(pageLog) << "navigation refused:" << url.toDisplayString() << "(reopening the application)";
    load(appOrigins_.home());
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
    qCWarning(pageLog) << "new window refused";
    return nullptr;
}

void WebPage::onFeaturePermissionRequested(const QUrl& origin, Feature feature) {
    // The answer may come after the user was asked; the page may be gone by then.
    decidePermission(feature, origin, appOrigins_, screenCapture_,
                     [page = QPointer<WebPage>(this), origin, feature](bool granted) {
                         if (!page) return;
                         page->setFeaturePermission(
                             origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
                     });
}

}  // namespace parlune::app
