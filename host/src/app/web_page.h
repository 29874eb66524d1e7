#pragma once

#include <QWebEnginePage>

#include "app/app_origins.h"
#include "app/screen_capture_consent.h"

namespace parlune::app {

// The main window's page: it stays on the application's own origin and never opens other windows.
// Links to the outside world go through the external-link command instead.
class WebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    // `screenCapture` must outlive the page.
    WebPage(QWebEngineProfile* profile, AppOrigins appOrigins, ScreenCaptureConsent& screenCapture,
            QObject* parent = nullptr);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

  private:
    void onFeaturePermissionRequested(const QUrl& origin, Feature feature);
    void onUrlChanged(const QUrl& url);
    AppOrigins appOrigins_;
    ScreenCaptureConsent& screenCapture_;
};

}  // namespace parlune::app
