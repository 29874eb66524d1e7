#pragma once

#include <QString>

#include "bridge/answer.h"
#include "platform/platform.h"

namespace parlune::links {

// The `open_external_url` command: opens an http(s) address in the default browser and answers null.
// Call on the main thread; `launcher` must outlive the call (the host keeps one for its whole life).
void openExternalUrl(const QString& url, platform::BrowserLauncher& launcher, bridge::Reply reply);

}  // namespace parlune::links
