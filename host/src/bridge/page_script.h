#pragma once

#include <QString>
#include <QWebEngineScript>

namespace parlune::bridge {

// The script that puts the bridge object and the desktop flag into the page before its own scripts
// run. `devOrigin` is the development server's origin in builds that load it, else empty.
QWebEngineScript bridgePageScript(const QString& windowLabel, const QString& devOrigin);

}  // namespace parlune::bridge
