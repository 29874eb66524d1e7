#include "app/page_permissions.h"

namespace parlune::app {

void decidePermission(QWebEnginePage::Feature feature, const QUrl& origin, const AppOrigins& appOrigins,
                      ScreenCaptureConsent& consent, std::function<void(bool granted)> decided) {
    if (!appOrigins.contains(origin)) {
        decided(false);
        return;
    }
    switch (feature) {
        case QWebEnginePage::MediaAudioCapture:
        case QWebEnginePage::MediaVideoCapture:
        case QWebEnginePage::MediaAudioVideoCapture:
            decided(true);
            return;
        case QWebEnginePage::DesktopVideoCapture:
        case QWebEnginePage::DesktopAudioVideoCapture:
            consent.ask(origin, std::move(decided));
            return;
        default:
            decided(false);
            return;
    }
}

}  // namespace parlune::app
