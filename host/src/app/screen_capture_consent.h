#pragma once

#include <QUrl>
#include <functional>

namespace parlune::app {

// Asks the user whether the page may capture the screen. A capture shows whatever is on screen to the
// people in a call, so the page never gets one on its own say-so.
class ScreenCaptureConsent {
  public:
    virtual ~ScreenCaptureConsent() = default;
    // Answers through `decided`, at once or later, on the main thread. `origin` is the asking page's.
    virtual void ask(const QUrl& origin, std::function<void(bool granted)> decided) = 0;
};

// What the host does until it can put the question to the user: it asks nobody and refuses. The page
// sees an ordinary "not allowed", which loses nothing; a yes nobody gave would leak the screen.
class RefuseScreenCapture final : public ScreenCaptureConsent {
  public:
    void ask(const QUrl&, std::function<void(bool granted)> decided) override { decided(false); }
};

}  // namespace parlune::app
