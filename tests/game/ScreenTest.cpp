// What the view shows: the status line's texts and erasing, the whole board, the title screen.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <cstring>

#include "GameBoard.h"
#include "ImageDifference.h"
#include "ReferencePicture.h"
#include "TextInk.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kMarker{1, 2, 3, 255};
const QRect kStatusStrip(0, 400, 401, 21);

// The reference picture of a status line: "status-09-10-0099" for "Level: 09", "Boxes Needed:
// 10", "Moves: 0099".
std::string StatusPicture(const std::string& level, const std::string& boxes,
                          const std::string& moves) {
    std::string name = "status";
    for (const std::string& text : {level, boxes, moves})
        name += "-" + text.substr(text.rfind(' ') + 1);
    return name;
}

// "" when the status line shows the three texts; otherwise what differs. Neither oracle goes
// through the game's painting: each field's ink must lie where Qt lays its text out, from its pen
// on the baseline y 416, and the whole strip must be its reference picture.
std::string StatusLineDiffers(const BView& view, const char* level, const char* boxes,
                              const char* moves) {
    const struct {
        const char* text;
        float pen;
        float left, right;  // the columns that belong to the field
    } fields[] = {{level, 10, 0, 99}, {boxes, 100, 100, 275}, {moves, 276, 276, 400}};
    std::string faults;
    for (const auto& field : fields) {
        const std::string fault =
            TextInkDiffers(view, BRect(field.left, 400, field.right, 420), field.text, 20,
                           BPoint(field.pen, 416), {20, 20, 20, 255});
        if (!fault.empty()) faults += std::string(field.text) + ": " + fault;
    }
    return faults + DiffersFromReference(view, kStatusStrip, StatusPicture(level, boxes, moves));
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
    EXPECT_EQ(StatusLineDiffers(view, row.levelText, row.boxesText, row.movesText), "");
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
    view.level = 1;
    view.boxesNeeded = 6;
    view.moves = row.moves;
    view.shownLevel = row.levelChanged ? 2 : 1;
    view.shownBoxesNeeded = row.boxesChanged ? 7 : 6;
    view.shownMoves = 3;
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 400, 400, 420));

    view.DrawStats();

    // The strip as a fresh status line shows it (the reference pictures of the tests of a move
    // and of Draw), but left of the erased part the marker stays wherever no glyph touches it.
    QImage expected = ReferencePicture(StatusPicture("01", "06", row.moves == 0 ? "0000" : "0001"));
    ASSERT_FALSE(expected.isNull());
    for (int y = 0; y < expected.height(); y++) {
        for (int x = 0; x < row.left; x++) {
            if (expected.pixel(x, y) == qRgb(255, 255, 255)) {
                expected.setPixel(x, y, qRgb(kMarker.red, kMarker.green, kMarker.blue));
            }
        }
    }
    EXPECT_EQ(Compare(ViewImage(view).copy(kStatusStrip), expected).Describe(), "0 pixels differ");
}

INSTANTIATE_TEST_SUITE_P(Erase, StatusEraseTest,
                         testing::Values(EraseCase{"LevelChanged", true, false, 1, 0},
                                         EraseCase{"NoMovesYet", false, false, 0, 0},
                                         EraseCase{"BoxesChanged", false, true, 1, 95},
                                         EraseCase{"OnlyMovesChanged", false, false, 1, 270}),
                         [](const testing::TestParamInfo<EraseCase>& info) {
                             return info.param.name;
                         });

TEST_F(GameTest, AMoveRepaintsTheStatusLineWithItsCount) {
    view.StartGame();
    view.DoMove('x');
    EXPECT_EQ(view.shownMoves, 1);
    EXPECT_EQ(StatusLineDiffers(view, "Level: 01", "Boxes Needed: 06", "Moves: 0001"), "");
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
    EXPECT_EQ(StatusLineDiffers(view, "Level: 01", "Boxes Needed: 02", "Moves: 0000"), "");
}

TEST_F(GameTest, RedrawGivesThePlayerFreshGroundWhateverTheMoveCount) {
    // After a Temporary game load the player stands where the screen showed something else.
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

// "" when the title screen shows its heading, its label and the record's four rows, each where
// Qt lays it out: the heading from the pen (12, 160), the others centred on x 200; otherwise
// what differs. Each line is looked for in its own band of rows.
std::string TitleDiffers(const BView& view, const std::vector<std::string>& rows) {
    struct Line {
        std::string text;
        float size, baseline, top;  // the band runs from `top` to the next line's
    };
    std::vector<Line> lines = {{"Kestrolan", 72, 160, 0}, {"Levels completed:", 20, 220, 201}};
    for (size_t i = 0; i < rows.size(); i++) {
        const float baseline = 260 + 20 * static_cast<float>(i);
        lines.push_back({rows[i], 20, baseline, baseline - 19});
    }
    std::string faults;
    for (size_t i = 0; i < lines.size(); i++) {
        const Line& line = lines[i];
        const float x = i == 0 ? 12 : 200 - LaidOutWidth(line.text.c_str(), 20) / 2;
        const float bottom = i + 1 < lines.size() ? lines[i + 1].top - 1 : 420;
        const std::string fault =
            TextInkDiffers(view, BRect(0, line.top, 400, bottom), line.text.c_str(), line.size,
                           BPoint(x, line.baseline), {20, 20, 80, 255});
        if (!fault.empty()) faults += line.text + ": " + fault;
    }
    return faults;
}

TEST_F(GameTest, TheTitleScreenCentresEachLineOnItsOwnWidth) {
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[9] = 10;
    for (int i = 33; i < kLevelCount; i++) view.levelsCompleted[i] = static_cast<uint8>(i + 1);
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 0, 400, 420));

    view.Draw(BRect(0, 0, 10, 10));

    EXPECT_EQ(PixelAt(view, 400, 420), kWhite) << "the whole view is painted";
    EXPECT_EQ(TitleDiffers(view, {"1 0 0 0 0 0 0 0 0 10 0", "0 0 0 0 0 0 0 0 0 0 0",
                                  "0 0 0 0 0 0 0 0 0 0 0", "34 35 36 37 38 39 40 41 42 43 44"}),
              "");
}

TEST_F(GameTest, TheTitleScreenListsTheLevelsCompletedInElevens) {
    for (int i = 0; i < kLevelCount; i++) view.levelsCompleted[i] = static_cast<uint8>(i + 1);
    view.levelsCompleted[43] = 255;
    view.Draw(BRect());
    EXPECT_STREQ(view.textBuffer, "34 35 36 37 38 39 40 41 42 43 255");
    EXPECT_EQ(TitleDiffers(
                  view, {"1 2 3 4 5 6 7 8 9 10 11", "12 13 14 15 16 17 18 19 20 21 22",
                         "23 24 25 26 27 28 29 30 31 32 33", "34 35 36 37 38 39 40 41 42 43 255"}),
              "");
    EXPECT_EQ(DiffersFromReference(view, QRect(0, 0, 401, 421), "title-1-to-43-then-255"), "");
}

// The heading's large glyphs are filled as shapes, which Qt can hand to a pool of threads of its
// own that then idle for half a minute; the title screen is drawn on the caller's thread alone.
// The child process that runs the drawing starts with no such pool.
TEST_F(GameTest, TheTitleScreenIsDrawnWithoutStartingAThread) {
    const auto threads = [] {
        return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const auto drawsAlone = [&] {
        const qsizetype before = threads();
        view.Draw(view.Bounds());
        std::exit(static_cast<int>(threads() - before));
    };
    EXPECT_EXIT(drawsAlone(), testing::ExitedWithCode(0), "")
        << "the exit status is the threads started";
}

TEST_F(GameTest, DrawShowsTheBoardDuringAGame) {
    view.StartGame();
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 400, 400, 420));
    view.Draw(BRect());
    EXPECT_EQ(StatusLineDiffers(view, "Level: 01", "Boxes Needed: 06", "Moves: 0000"), "");
}

}  // namespace
