#pragma once

#include <QString>
#include <QUrl>
#include <vector>

namespace parlune::app {

// Whether two URLs share an origin the way browsers compare them: scheme, host and port, with the
// scheme's default port when none is written. URLs without a host (data:, about:, blob:) have an opaque
// origin, which equals nothing. Never compare origins as text: "https://localhost:5173@evil.example/"
// begins with "https://localhost:5173" but lives on evil.example.
bool sameOrigin(const QUrl& a, const QUrl& b);

// The origin as a page's `location.origin` writes it ("https://localhost:5173"), or empty when opaque.
QString serializedOrigin(const QUrl& url);

// The origins the main window's page may be on: the embedded client's and, in a development build, the
// dev server's. Only pages there may navigate the window, use the bridge or be granted devices.
class AppOrigins {
  public:
    // `devServer` is empty unless the build loads the client from the dev server.
    explicit AppOrigins(const QUrl& devServer = {});

    bool contains(const QUrl& url) const;
    // The page the window opens: the dev server's, else the embedded index.
    QUrl home() const { return home_; }
    // The dev server's origin as the page sees it, or empty.
    QString devOrigin() const { return devOrigin_; }

  private:
    QUrl home_;
    std::vector<QUrl> origins_;
    QString devOrigin_;
};

}  // namespace parlune::app
