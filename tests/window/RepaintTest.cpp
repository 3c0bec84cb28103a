// The real program at rest and at a key, counted from outside: at rest it never wakes up, and a
// key repaints its window once when it changes the picture and not at all when it changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "FrameWatch.h"
#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

class RepaintTest : public testing::Test {
protected:
    void SetUp() override {
        expected.Draw(expected.Bounds());
        game = std::make_unique<RealGame>(ViewImage(expected).copy());
        frames = std::make_unique<FrameWatch>(game->Display().Name());
        window = game->MainWindow().id;
    }

    // No repaint and no wake-up while nothing happens for two seconds.
    void ExpectAtRest(const char* where) {
        frames->Settle(window);
        const long before = ContextSwitches(game->ProcessId());
        EXPECT_EQ(frames->Count(window, 2s), 0) << "repaints at rest " << where;
        EXPECT_EQ(ContextSwitches(game->ProcessId()) - before, 0) << "wake-ups at rest " << where;
    }

    // The repaints of the window that typing `key` causes.
    int RepaintsOf(const char* key) {
        frames->Settle(window);
        game->Type({key});
        return frames->Count(window, 1s);
    }

    ProgramFolder folder;
    AlertRecorder alerts;
    VornView expected{BRect(0, 20, 400, 440)};
    std::unique_ptr<RealGame> game;
    std::unique_ptr<FrameWatch> frames;
    uint32_t window = 0;
};

TEST_F(RepaintTest, AtRestNothingWakesAndOnlyAChangingKeyRepaintsOnce) {
    // The first typing gives the window the keyboard; Shift alone reaches no view.
    game->Type({"shift"});
    ExpectAtRest("at the title screen");
    EXPECT_EQ(RepaintsOf("Right"), 0) << "an arrow at the title screen changes nothing";

    expected.StartGame();
    game->Type({"ctrl+n"});
    ASSERT_EQ(game->WaitForView(ViewImage(expected).copy()), "");
    ExpectAtRest("in a level");

    // Every arrow counts a move, blocked or not, so the status line changes.
    EXPECT_EQ(RepaintsOf("Right"), 1);
    const char right = B_RIGHT_ARROW;
    expected.KeyDown(&right, 1);
    EXPECT_EQ(game->WaitForView(ViewImage(expected).copy()), "");
}

}  // namespace
