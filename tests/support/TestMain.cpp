// The main of every headless suite: the application object on Qt's offscreen platform, then the
// tests.
#include <gtest/gtest.h>

#include "Application.h"
#include "KitTesting.h"

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    // The application runs threads of Qt's: a death test's child starts afresh from this main
    // rather than as a fork of a process that has them. Before the command line, which may choose
    // otherwise.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    // The build lists every suite's tests: that needs no application, whose platform would want
    // a runtime folder that a build need not have.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    BApplication application("application/x-vnd.Dunforth-Kestrolan-Tests");
    return RUN_ALL_TESTS();
}
