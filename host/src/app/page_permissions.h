#pragma once

#include <QWebEnginePage>
#include <functional>

#include "app/app_origins.h"
#include "app/screen_capture_consent.h"

namespace parlune::app {

// Answers the page's request for a device. Voice and video need the microphone and the camera, which
// the application's own pages get; screen capture further needs the user's consent. Everything else
// (and anything asked by another origin) is refused; notifications go through the host's own interface.
void decidePermission(QWebEnginePage::Feature feature, const QUrl& origin, const AppOrigins& appOrigins,
                      ScreenCaptureConsent& consent, std::function<void(bool granted)> decided);

}  // namespace parlune::app
