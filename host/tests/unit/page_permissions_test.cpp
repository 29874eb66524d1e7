/*
 * Checks which web page features decidePermission grants, by feature and by the origin that asks.
 * Cases go through decide(), which passes in a consent object and hands back the decision, so a
 * test can compare both the decision and how often FakeConsent was asked. Screen capture depends
 * on the consent object as well as the origin, while microphone and camera follow the origin
 * alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/page_permissions.h"

namespace parlune::app {
namespace {

// Answers with a preset decision and counts the questions.
class FakeConsent final : public ScreenCaptureConsent {
  public:
    explicit FakeConsent(bool answer) : answer_(answer) {}
    void ask(const QUrl&, std::function<void(bool granted)> decided) override {
        ++asked;
        decided(answer_);
    }
    int asked = 0;

  private:
    bool answer_;
};

std::optional<bool> decide(QWebEnginePage::Feature feature, const char* origin,
                           ScreenCaptureConsent& consent) {
    // Stays empty if the callback does not run, so an unanswered request compares unequal to both
    // true and false.
    std::optional<bool> granted;
    // The callback writes to a local by reference, so the decision has to arrive before this call
    // returns. FakeConsent keeps to that by calling decided inside ask.
    decidePermission(feature, QUrl(origin), AppOrigins(), consent,
                     [&granted](bool answer) { granted = answer; });
    return granted;
}

constexpr const char* kApp = "parlune-app://localhost/";
constexpr const char* kStranger = "https://evil.example/";

TEST(PagePermissions, ScreenCaptureNeedsTheUsersConsent) {
    const struct {
        QWebEnginePage::Feature feature;
        const char* origin;
        bool userAgrees;
        bool granted;
        int asked;
    } cases[] = {
        {QWebEnginePage::DesktopVideoCapture, kApp, false, false, 1},
        {QWebEnginePage::DesktopAudioVideoCapture, kApp, false, false, 1},
        {QWebEnginePage::DesktopVideoCapture, kApp, true, true, 1},
        {QWebEnginePage::DesktopAudioVideoCapture, kApp, true, true, 1},
        // Another origin is refused before anyone is asked.
        {QWebEnginePage::DesktopVideoCapture, kStranger, true, false, 0},
    };
    for (const auto& [feature, origin, userAgrees, granted, asked] : cases) {
        // A fresh fake for each row starts counting at zero, so the expected count belongs to that
        // row alone.
        FakeConsent consent(userAgrees);
        EXPECT_EQ(decide(feature, origin, consent), granted) << feature << " " << origin;
        EXPECT_EQ(consent.asked, asked) << feature << " " << origin;
    }
}

TEST(PagePermissions, TheDefaultConsentRefusesScreenCapture) {
    // The application origin is used below, so the refusal comes from the consent object and not
    // from the origin.
    RefuseScreenCapture consent;
    EXPECT_EQ(decide(QWebEnginePage::DesktopVideoCapture, kApp, consent), false);
    EXPECT_EQ(decide(QWebEnginePage::DesktopAudioVideoCapture, kApp, consent), false);
}

TEST(PagePermissions, MicrophoneAndCameraGoToTheApplicationOnly) {
    const struct {
        QWebEnginePage::Feature feature;
        const char* origin;
        bool granted;
    } cases[] = {
        {QWebEnginePage::MediaAudioCapture, kApp, true},
        {QWebEnginePage::MediaVideoCapture, kApp, true},
        {QWebEnginePage::MediaAudioVideoCapture, kApp, true},
        {QWebEnginePage::MediaAudioCapture, kStranger, false},
        {QWebEnginePage::MediaAudioVideoCapture, "data:text/html,x", false},
        {QWebEnginePage::Geolocation, kApp, false},
        {QWebEnginePage::Notifications, kApp, false},
        {QWebEnginePage::MouseLock, kApp, false},
    };
    for (const auto& [feature, origin, granted] : cases) {
        // This consent would say yes, so a refusal such as Geolocation for kApp must come from the
        // feature or the origin. The zero count shows that consent was not consulted.
        FakeConsent consent(true);
        EXPECT_EQ(decide(feature, origin, consent), granted) << feature << " " << origin;
        EXPECT_EQ(consent.asked, 0) << feature << " " << origin;
    }
}

}  // namespace
}  // namespace parlune::app
