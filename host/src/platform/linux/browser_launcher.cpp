#include "platform/linux/browser_launcher.h"

#include <QProcess>

namespace parlune::platform {

Status XdgBrowserLauncher::open(const QString& url) {
    // An argument list, no shell: nothing in the address is interpreted. Detached, so we neither wait for
    // it nor read its output; its standard channels go nowhere.
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({url});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return std::unexpected(QStringLiteral("Varsayılan tarayıcı başlatılamadı."));
    return {};
}

std::unique_ptr<BrowserLauncher> makeBrowserLauncher() {
    return std::make_unique<XdgBrowserLauncher>();
}

}  // namespace parlune::platform
