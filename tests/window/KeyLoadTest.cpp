// The game's window under a flood of key presses: every key handled in order, memory flat. The
// window is compared with a headless view given the same keys, built from the same game code: this
// proves the window layer's delivery of keys, and nothing about the rules or the painters.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "GameBoard.h"
#include "InterfaceDefs.h"
#include "KitTesting.h"
#include "ViewImage.h"
#include "VornWindow.h"

namespace {

// Whether this build runs under the address sanitizer, which holds on to freed memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A key as Qt reports it, and the byte that KeyDown receives for it.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char byte;
};

// Mostly moves, with restarts and level changes often enough to cross many levels.
std::vector<Press> RandomPresses(size_t count, uint32_t seed) {
    static const Press kinds[] = {
        {Qt::Key_Up, Qt::NoModifier, B_UP_ARROW},
        {Qt::Key_Down, Qt::NoModifier, B_DOWN_ARROW},
        {Qt::Key_Left, Qt::NoModifier, B_LEFT_ARROW},
        {Qt::Key_Right, Qt::NoModifier, B_RIGHT_ARROW},
        {Qt::Key_Return, Qt::NoModifier, B_ENTER},
        {Qt::Key_Enter, Qt::KeypadModifier, B_ENTER},
        {Qt::Key_PageUp, Qt::NoModifier, B_PAGE_UP},
        {Qt::Key_PageDown, Qt::NoModifier, B_PAGE_DOWN},
    };
    std::discrete_distribution<size_t> kind({22, 22, 22, 22, 3, 2, 4, 3});
    std::mt19937 random(seed);
    std::vector<Press> presses(count);
    for (Press& press : presses) press = kinds[kind(random)];
    return presses;
}

// The peak resident memory since the last ResetPeakMemory, in kB; -1 when the system does not
// say.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the next peak be that of what follows alone; false when the system refuses.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

class KeyLoadTest : public testing::Test {
protected:
    KeyLoadTest() : window(new VornWindow()), shown(*window->gameView) {
        ProcessKitEvents();
        window->PostMessage(GAME_NEW);
        ProcessKitEvents();
        replay.StartGame();
    }

    // Queues all `presses` to the widget that shows the game before letting the kit handle
    // any, then gives the same bytes to the headless view.
    void PressBoth(const std::vector<Press>& presses) {
        QWidget* widget = WidgetOf(shown);
        ASSERT_NE(widget, nullptr);
        for (const Press& press : presses) {
            QCoreApplication::postEvent(
                widget, new QKeyEvent(QEvent::KeyPress, press.key, press.modifiers));
        }
        ProcessKitEvents();
        for (const Press& press : presses) replay.KeyDown(&press.byte, 1);
    }

    void ExpectSameState() {
        EXPECT_EQ(int{shown.level}, int{replay.level});
        EXPECT_EQ(shown.moves, replay.moves);
        EXPECT_EQ(int{shown.boxesNeeded}, int{replay.boxesNeeded});
        EXPECT_EQ(std::memcmp(shown.levelsCompleted, replay.levelsCompleted,
                              sizeof replay.levelsCompleted),
                  0);
        EXPECT_EQ(BoardRows(shown, kBoardSize, kBoardSize),
                  BoardRows(replay, kBoardSize, kBoardSize));
        EXPECT_TRUE(ViewImage(shown) == ViewImage(replay)) << "the pictures differ";
    }

    ProgramFolder folder;
    AlertRecorder alerts;
    VornWindow* window;  // the kit's from construction on
    VornView& shown;
    VornView replay{BRect(0, 20, 400, 440)};
};

TEST_F(KeyLoadTest, AHundredThousandQueuedKeysAreHandledInOrderWithinBoundedMemory) {
    // Warm up first: the first presses load fonts and fill caches.
    PressBoth(RandomPresses(200, 0));
    long peaks[2];
    const size_t counts[2] = {1000, 100000};
    bool measured = true;
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(counts[i]);
        measured = ResetPeakMemory() && measured;
        PressBoth(RandomPresses(counts[i], static_cast<uint32_t>(i + 1)));
        peaks[i] = PeakResidentKilobytes();
        ExpectSameState();
    }
    if (!measured) GTEST_SKIP() << "the peak memory cannot be reset here";
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: peaks " << peaks[0]
                     << " and " << peaks[1] << " kB say nothing of the game's";
    }
    std::printf("peak RSS: %ld kB while 1,000 keys were queued and handled, %ld kB with 100,000\n",
                peaks[0], peaks[1]);
    // The queue holds every press until it is handled, about 150 bytes each; keeping anything
    // the size of the view's picture (675 kB) per press, or per Draw, would exceed the bound
    // many times over.
    EXPECT_LT(peaks[1] - peaks[0], 64 * 1024) << "kB of growth";
}

}  // namespace
