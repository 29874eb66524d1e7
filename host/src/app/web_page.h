#pragma once

#include <QWebEnginePage>
#include <functional>

namespace parlune::app {

// The main window's page: it stays on the application's own origin and never opens other windows.
// Links to the outside world go through the external-link command instead.
class WebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    WebPage(QWebEngineProfile* profile, std::function<bool(const QUrl&)> isAppUrl, QObject* parent = nullptr);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

  private:
    void onFeaturePermissionRequested(const QUrl& origin, Feature feature);
    std::function<bool(const QUrl&)> isAppUrl_;
};

}  // namespace parlune::app
