#pragma once

#include <memory>

#include "app/screen_capture_consent.h"
#include "platform/platform.h"
#include "updater/updater.h"

namespace parlune::app {

// The host's services, in the order they are registered at start.
struct HostServices {
    std::unique_ptr<platform::DeepLinks> deepLinks;
    std::unique_ptr<platform::Notifier> notifier;
    std::unique_ptr<platform::GlobalShortcuts> shortcuts;
    std::unique_ptr<platform::LaunchAtLogin> launchAtLogin;
    std::unique_ptr<updater::Updater> updater;
    // Used by the commands.
    std::unique_ptr<platform::SaveDialog> saveDialog;
    std::unique_ptr<platform::BrowserLauncher> browser;
    std::unique_ptr<platform::CredentialStore> credentials;
    // Asked before the page may capture the screen.
    std::unique_ptr<ScreenCaptureConsent> screenCapture;
};

}  // namespace parlune::app
