/*
 * Tests global shortcuts against a live X server, with xdotool pressing the keys. The fixture
 * records every triggered signal in order, and each test registers an accelerator, sends keys,
 * lets events settle and compares the record. This thread must keep processing events while
 * xdotool runs and afterwards, or the presses are not read. The last test is the counterpart for
 * other platforms and runs only where the fixture's tests are skipped.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/platform.h"

// Needs a real X server: run with QT_QPA_PLATFORM=xcb and DISPLAY set (for example under Xvfb). Key
// presses come from xdotool, as a user's would.

namespace parlune::platform {
namespace {

using namespace std::chrono_literals;

// One triggered signal with its arguments copied; a tap is expected to leave two of these, with
// pressed true and then false.
struct Trigger {
    QString accelerator;
    int id;
    bool pressed;
};

class X11GlobalShortcutsTest : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests may use shortcuts
        // without a null check.
        if (QGuiApplication::platformName() != QLatin1StringView("xcb")) {
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and an X server";
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        shortcuts = makeGlobalShortcuts();
        QObject::connect(shortcuts.get(), &GlobalShortcuts::triggered,
                         [this](const QString& accelerator, int id, bool pressed) {
                             triggers.push_back({accelerator, id, pressed});
                         });
    }

    // Runs xdotool without blocking this thread, which must keep reading X events.
    void xdotool(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        // A failed assertion returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(process.waitForStarted());
        while (process.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            process.waitForFinished(5);
        }
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }

    // Runs for the full duration even after a trigger has come, so that a surplus one is caught
    // too.
    void settle(std::chrono::milliseconds duration = 300ms) {
        const QDeadlineTimer deadline(duration);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<GlobalShortcuts> shortcuts;
    std::vector<Trigger> triggers;
};

TEST_F(X11GlobalShortcutsTest, ATapGivesOnePressAndOneRelease) {
    const QString accelerator = QStringLiteral("CommandOrControl+Shift+K");
    ASSERT_TRUE(shortcuts->registerShortcut(accelerator).has_value());
    // The same combination is recognised with its modifiers in another order, in other case and
    // under the short name cmdorctrl.
    EXPECT_TRUE(shortcuts->isRegistered(QStringLiteral("shift+cmdorctrl+k")));

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")});
    settle();
    ASSERT_EQ(triggers.size(), 2u);
    // The signal carries the accelerator as it was spelled at registration, and press and release
    // share one id.
    EXPECT_EQ(triggers[0].accelerator, accelerator);
    EXPECT_TRUE(triggers[0].pressed);
    EXPECT_FALSE(triggers[1].pressed);
    EXPECT_EQ(triggers[0].id, triggers[1].id);

    // Other combinations of the same key are not taken.
    triggers.clear();
    // Each combination lacks Shift, Ctrl or both, so only the exact set of modifiers may trigger.
    xdotool(
        {QStringLiteral("key"), QStringLiteral("ctrl+k"), QStringLiteral("shift+k"), QStringLiteral("k")});
    settle();
    EXPECT_TRUE(triggers.empty());
}

TEST_F(X11GlobalShortcutsTest, HoldingTheKeyGivesOnePressAndOneRelease) {
    ASSERT_TRUE(shortcuts->registerShortcut(QStringLiteral("Alt+F12")).has_value());
    // The key is held for 1.2 seconds, normally long enough for the keyboard's auto-repeat to
    // start. The repeats must not show up as further presses or releases.
    xdotool({QStringLiteral("keydown"), QStringLiteral("alt+F12"), QStringLiteral("sleep"),
             QStringLiteral("1.2"), QStringLiteral("keyup"), QStringLiteral("F12"), QStringLiteral("keyup"),
             QStringLiteral("alt")});
    settle();
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_TRUE(triggers[0].pressed);
    EXPECT_FALSE(triggers[1].pressed);
}

TEST_F(X11GlobalShortcutsTest, CapsLockAndNumLockDoNotBreakIt) {
    ASSERT_TRUE(shortcuts->registerShortcut(QStringLiteral("CommandOrControl+Space")).has_value());
    // X counts Caps Lock and Num Lock among the modifiers, and a key grab matches them exactly, so
    // a grab for Ctrl+Space alone would miss this press. Both keys are pressed again at the end to
    // switch the locks back for later tests.
    xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock"),
             QStringLiteral("ctrl+space"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")});
    settle();
    EXPECT_EQ(triggers.size(), 2u);
}

TEST_F(X11GlobalShortcutsTest, UnregisterStopsTheMessages) {
    ASSERT_TRUE(shortcuts->registerShortcut(QStringLiteral("CommandOrControl+Alt+P")).has_value());
    // Unregistering accepts a spelling in other case than the one registered.
    ASSERT_TRUE(shortcuts->unregisterShortcut(QStringLiteral("commandorcontrol+alt+p")).has_value());
    EXPECT_FALSE(shortcuts->isRegistered(QStringLiteral("CommandOrControl+Alt+P")));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+p")});
    settle();
    EXPECT_TRUE(triggers.empty());
    // Unregistering what is not registered is harmless; an unreadable string is not.
    EXPECT_TRUE(shortcuts->unregisterShortcut(QStringLiteral("F9")).has_value());
    EXPECT_FALSE(shortcuts->unregisterShortcut(QStringLiteral("Hyper+A")).has_value());
}

TEST_F(X11GlobalShortcutsTest, ACombinationAnotherClientHoldsIsRefused) {
    // Another X client grabs Shift+F7 on the root window first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    // Disconnecting would release the grab, so the connection is held until the end of the test,
    // past the attempt to register below.
    const auto cleanup = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>(other, &xcb_disconnect);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    // Gives an allocated list of the keycodes that produce the symbol, or null when no key does.
    // The first one is enough here.
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, 0xffc4 /* XK_F7 */);
    ASSERT_NE(keycodes, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // The checked request waits for the server's verdict, so the grab is surely in place before
    // the shortcut is tried. Null means that it succeeded.
    xcb_generic_error_t* error =
        xcb_request_check(other, xcb_grab_key_checked(other, 0, root, XCB_MOD_MASK_SHIFT, keycodes[0],
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(keycodes);
    xcb_key_symbols_free(symbols);
    ASSERT_EQ(error, nullptr);

    // The server refuses a second client the same key and modifiers, and that refusal must come
    // back as an error with nothing left registered.
    const auto registered = shortcuts->registerShortcut(QStringLiteral("Shift+F7"));
    ASSERT_FALSE(registered.has_value());
    EXPECT_TRUE(registered.error().contains(QStringLiteral("already taken")))
        << qPrintable(registered.error());
    EXPECT_FALSE(shortcuts->isRegistered(QStringLiteral("Shift+F7")));
}

TEST(GlobalShortcutsWithoutX11, RegisterFailsWithAClearMessage) {
    if (QGuiApplication::platformName() == QLatin1StringView("xcb")) GTEST_SKIP() << "an X server is present";
    const auto shortcuts = makeGlobalShortcuts();
    // The accelerator itself is valid, so the failure must be put down to the missing X11.
    const auto registered = shortcuts->registerShortcut(QStringLiteral("CommandOrControl+Shift+K"));
    ASSERT_FALSE(registered.has_value());
    EXPECT_TRUE(registered.error().contains(QStringLiteral("X11"))) << qPrintable(registered.error());
    EXPECT_FALSE(shortcuts->isRegistered(QStringLiteral("CommandOrControl+Shift+K")));
    // An unreadable accelerator is reported as such, display or not.
    EXPECT_FALSE(
        shortcuts->registerShortcut(QStringLiteral("Hyper+A")).error().contains(QStringLiteral("X11")));
}

}  // namespace
}  // namespace parlune::platform
