// The main of every headless suite: the application object on Qt's offscreen platform, then the
// tests.
#include <gtest/gtest.h>

#include "Application.h"
#include "KitTesting.h"

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    BApplication application("application/x-vnd.Dunforth-Kestrolan-Tests");
    return RUN_ALL_TESTS();
}
