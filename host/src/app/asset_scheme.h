#pragma once

#include <QWebEngineUrlSchemeHandler>

#include "app/asset_table.h"

namespace parlune::app {

// The page's own origin: parlune-app://localhost/…
inline constexpr char kAssetScheme[] = "parlune-app";
inline constexpr char kAssetHost[] = "localhost";
QUrl assetUrl(const QString& path);

// Must run before the application object exists.
void registerAssetScheme();

// Serves the embedded client. Every HTML answer carries the page policy as its first head element,
// since a scheme handler cannot set response headers on this Qt version.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    AssetSchemeHandler(AssetTable assets, QString policy, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    AssetTable assets_;
    QString policy_;
};

}  // namespace parlune::app
