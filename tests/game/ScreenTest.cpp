// What the view shows: the status line's texts and erasing, the whole board, the title screen.
#include <gtest/gtest.h>

#include <cstring>

#include "GameBoard.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kMarker{1, 2, 3, 255};

// The status line as it must look: the three texts on a white strip.
bool StatusLineShows(const VornView& view, const char* level, const char* boxes,
                     const char* moves) {
    BView expected(BRect(0, 0, 400, 420), "expected", B_FOLLOW_NONE, B_WILL_DRAW);
    expected.SetHighColor(kWhite);
    expected.FillRect(BRect(0, 400, 400, 420));
    expected.SetHighColor({20, 20, 20, 255});
    expected.SetLowColor(kWhite);
    expected.SetFontSize(20);
    expected.MovePenTo(10, 416);
    expected.DrawString(level);
    expected.MovePenTo(100, 416);
    expected.DrawString(boxes);
    expected.MovePenTo(276, 416);
    expected.DrawString(moves);
    for (int y = 400; y <= 420; y++) {
        for (int x = 0; x <= 400; x++) {
            if (!(PixelAt(view, x, y) == PixelAt(expected, x, y))) return false;
        }
    }
    return true;
}

struct StatusCase {
    int level, boxes;
    uint32 moves;
    const char* levelText;
    const char* boxesText;
    const char* movesText;
};

void PrintTo(const StatusCase& row, std::ostream* out) {
    *out << row.movesText;
}

class StatusTextTest : public GameTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTextTest, ShowsAtLeastTwoOrFourDigits) {
    const StatusCase& row = GetParam();
    view.level = static_cast<uint8>(row.level);
    view.boxesNeeded = static_cast<uint8>(row.boxes);
    view.moves = row.moves;
    view.DrawStats();
    EXPECT_STREQ(view.textBuffer, row.movesText);
    EXPECT_TRUE(StatusLineShows(view, row.levelText, row.boxesText, row.movesText));
    EXPECT_EQ(view.shownLevel, row.level);
    EXPECT_EQ(view.shownBoxesNeeded, row.boxes);
    EXPECT_EQ(view.shownMoves, static_cast<int32>(row.moves));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StatusTextTest,
    testing::Values(StatusCase{9, 9, 9, "Level: 09", "Boxes Needed: 09", "Moves: 0009"},
                    StatusCase{10, 10, 10, "Level: 10", "Boxes Needed: 10", "Moves: 0010"},
                    StatusCase{1, 32, 99, "Level: 01", "Boxes Needed: 32", "Moves: 0099"},
                    StatusCase{44, 0, 100, "Level: 44", "Boxes Needed: 00", "Moves: 0100"},
                    StatusCase{2, 6, 999, "Level: 02", "Boxes Needed: 06", "Moves: 0999"},
                    StatusCase{3, 6, 1000, "Level: 03", "Boxes Needed: 06", "Moves: 1000"},
                    StatusCase{3, 6, 10000, "Level: 03", "Boxes Needed: 06", "Moves: 10000"},
                    StatusCase{3, 6, 4294967295u, "Level: 03", "Boxes Needed: 06",
                               "Moves: 4294967295"}));

struct EraseCase {
    const char* name;
    bool levelChanged, boxesChanged;
    uint32 moves;
    int left;  // the strip is erased from here to its right edge
};

void PrintTo(const EraseCase& row, std::ostream* out) {
    *out << row.name;
}

class StatusEraseTest : public GameTest, public testing::WithParamInterface<EraseCase> {};

TEST_P(StatusEraseTest, ErasesOnlyFromTheFirstChangedField) {
    const EraseCase& row = GetParam();
    view.level = 5;
    view.boxesNeeded = 7;
    view.moves = row.moves;
    view.shownLevel = row.levelChanged ? 4 : 5;
    view.shownBoxesNeeded = row.boxesChanged ? 8 : 7;
    view.shownMoves = 3;
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 400, 400, 420));

    view.DrawStats();

    // Pixels between the fields, which no text touches.
    for (int x : {2, 97, 272, 400}) {
        const bool erased = x >= row.left;
        EXPECT_EQ(PixelAt(view, x, 419) == kWhite, erased) << "x " << x;
        EXPECT_EQ(PixelAt(view, x, 419) == kMarker, !erased) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Erase, StatusEraseTest,
                         testing::Values(EraseCase{"LevelChanged", true, false, 12, 0},
                                         EraseCase{"NoMovesYet", false, false, 0, 0},
                                         EraseCase{"BoxesChanged", false, true, 12, 95},
                                         EraseCase{"OnlyMovesChanged", false, false, 12, 270}),
                         [](const testing::TestParamInfo<EraseCase>& info) {
                             return info.param.name;
                         });

TEST_F(GameTest, AMoveRepaintsTheStatusLineWithItsCount) {
    view.StartGame();
    view.DoMove('x');
    EXPECT_EQ(view.shownMoves, 1);
    EXPECT_TRUE(StatusLineShows(view, "Level: 01", "Boxes Needed: 06", "Moves: 0001"));
}

TEST_F(GameTest, RedrawPaintsEveryCellFromTheBoardAndLeavesItAsItWas) {
    PlaceBoard(view, {"#@$.*", "  +  "});
    view.board[CellIndex(0, 1)] = static_cast<CellCode>(9);
    CellCode before[kCellCount];
    std::memcpy(before, view.board, sizeof before);
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 0, 400, 420));

    view.Redraw();

    EXPECT_EQ(std::memcmp(before, view.board, sizeof before), 0);
    EXPECT_EQ(PixelAt(view, 10, 10), (rgb_color{0, 0, 0, 255}));        // wall
    EXPECT_EQ(PixelAt(view, 29, 29), kWhite);                           // player's floor
    EXPECT_EQ(PixelAt(view, 50, 10), (rgb_color{160, 160, 160, 255}));  // box
    EXPECT_EQ(PixelAt(view, 70, 10), (rgb_color{230, 230, 230, 255}));  // goal
    EXPECT_EQ(PixelAt(view, 90, 10), (rgb_color{200, 160, 160, 255}));  // box on goal
    EXPECT_EQ(PixelAt(view, 10, 30), kWhite);                           // an unknown code
    EXPECT_EQ(PixelAt(view, 399, 399), kWhite);                         // floor outside
    EXPECT_TRUE(StatusLineShows(view, "Level: 01", "Boxes Needed: 02", "Moves: 0000"));
}

TEST_F(GameTest, RedrawGivesThePlayerFreshGroundWhateverTheMoveCount) {
    // After a restored snapshot the player stands where the screen showed something else.
    const struct {
        const char* row;
        rgb_color ground;
    } cases[] = {{"+.", {230, 230, 230, 255}}, {"@.", kWhite}};
    for (const auto& [row, ground] : cases) {
        SCOPED_TRACE(row);
        PlaceBoard(view, {row});
        view.moves = 12;
        view.SetHighColor(kMarker);
        view.FillRect(BRect(0, 0, 399, 399));
        view.Redraw();
        EXPECT_EQ(PixelAt(view, 19, 19), ground) << "a corner outside the player's discs";
    }
}

// The leftmost and rightmost columns in rows top..bottom that are not white.
std::pair<int, int> InkSpan(const BView& view, int top, int bottom) {
    int left = 401, right = -1;
    for (int y = top; y <= bottom; y++) {
        for (int x = 0; x <= 400; x++) {
            if (!(PixelAt(view, x, y) == kWhite)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(GameTest, TheTitleScreenCentresEachLineOnItsOwnWidth) {
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[9] = 10;
    for (int i = 33; i < kLevelCount; i++) view.levelsCompleted[i] = static_cast<uint8>(i + 1);
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 0, 400, 420));

    view.Draw(BRect(0, 0, 10, 10));

    EXPECT_EQ(PixelAt(view, 400, 420), kWhite) << "the whole view is painted";
    const auto heading = InkSpan(view, 100, 165);
    EXPECT_GE(heading.first, 12);
    EXPECT_LE(heading.first, 20) << "the heading starts at the pen, x 12";
    std::vector<std::pair<int, int>> spans;
    for (int baseline : {220, 260, 280, 300, 320}) {
        const auto span = InkSpan(view, baseline - 15, baseline);
        SCOPED_TRACE(baseline);
        EXPECT_NEAR((span.first + span.second) / 2.0, 200, 1.5);
        spans.push_back(span);
    }
    EXPECT_LT(spans[4].first, spans[2].first) << "wider rows start further left";
}

TEST_F(GameTest, TheTitleScreenListsTheRecordInElevens) {
    for (int i = 0; i < kLevelCount; i++) view.levelsCompleted[i] = static_cast<uint8>(i + 1);
    view.levelsCompleted[43] = 255;
    view.Draw(BRect());
    EXPECT_STREQ(view.textBuffer, "34 35 36 37 38 39 40 41 42 43 255");
}

TEST_F(GameTest, DrawShowsTheBoardDuringAGame) {
    view.StartGame();
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 400, 400, 420));
    view.Draw(BRect());
    EXPECT_TRUE(StatusLineShows(view, "Level: 01", "Boxes Needed: 06", "Moves: 0000"));
}

}  // namespace
