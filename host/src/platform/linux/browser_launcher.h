#pragma once

#include "platform/platform.h"

namespace parlune::platform {

// Hands the address to xdg-open, which starts the desktop's default browser.
class XdgBrowserLauncher final : public BrowserLauncher {
  public:
    Status open(const QString& url) override;
};

}  // namespace parlune::platform
