// The main of every headless suite: the application object on Qt's offscreen platform, then the
// tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    testing::InitGoogleTest(&argc, argv);
    BApplication application("application/x-vnd.Dunforth-Kestrolan-Tests");
    return RUN_ALL_TESTS();
}
