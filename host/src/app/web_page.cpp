#include "app/web_page.h"

#include <QLoggingCategory>
#include <QWebEngineSettings>

namespace parlune::app {

namespace {
Q_LOGGING_CATEGORY(pageLog, "parlune.page")
}

WebPage::WebPage(QWebEngineProfile* profile, std::function<bool(const QUrl&)> isAppUrl, QObject* parent)
    : QWebEnginePage(profile, parent), isAppUrl_(std::move(isAppUrl)) {
    // The page comes from a local scheme yet talks to the service over HTTP(S) and WebSocket; what it
    // may reach is narrowed by the page's content security policy, not by this switch.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &WebPage::onFeaturePermissionRequested);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    // about:blank and data: frames carry no bridge and reach nothing; everything else must be ours.
    if (url.scheme() == u"about" || url.scheme() == u"data") return true;
    if (isAppUrl_(url)) return true;
    qCWarning(pageLog) << "navigation refused:" << url.toDisplayString();
    return false;
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
    qCWarning(pageLog) << "new window refused";
    return nullptr;
}

void WebPage::onFeaturePermissionRequested(const QUrl& origin, Feature feature) {
    // Voice and video need the microphone, the camera and screen capture; notifications go through
    // the host's own interface. Only the application's own origin gets anything.
    const bool media = feature == MediaAudioCapture || feature == MediaVideoCapture ||
                       feature == MediaAudioVideoCapture || feature == DesktopVideoCapture ||
                       feature == DesktopAudioVideoCapture;
    const bool granted = media && isAppUrl_(origin);
    setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace parlune::app
