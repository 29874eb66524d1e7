#include <gtest/gtest.h>

#include <QApplication>

// One application object for every test. Offscreen unless the caller picked a platform, so the X11-only
// tests can run under Xvfb with QT_QPA_PLATFORM=xcb.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
