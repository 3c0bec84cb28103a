// The cell painters: the pixels of each kind of cell, and what each one stores into the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CellColours.h"
#include "GameBoard.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kMarker{1, 2, 3, 255};

// How far the pixel at offset (dx, dy) in a cell lies inside it: 0 on its outer ring.
int Depth(int dx, int dy) {
    return std::min({dx, dy, 19 - dx, 19 - dy});
}

// A box: four rings from the edge inward, then its 12 x 12 centre.
rgb_color BoxPixel(const rgb_color (&colors)[5], int dx, int dy) {
    return colors[std::min(Depth(dx, dy), 4)];
}

// The player: the smallest disc about (9, 9) whose radius and a half reaches the pixel's centre;
// outside them all, the cell keeps what it showed.
rgb_color PlayerPixel(int dx, int dy) {
    for (int disc = 4; disc >= 0; disc--) {
        if (std::hypot(dx - 9, dy - 9) <= 7 - disc + 0.5) return kPlayerDiscs[disc];
    }
    return kMarker;
}

struct PainterCase {
    const char* name;
    void (VornView::*paint)(int, int);
    int storedCode;  // -1: the board entry is left alone
    bool onGoal;
    // The colour of the pixel at offset (dx, dy) from the cell's top-left pixel, by the rule.
    rgb_color (*pixel)(int dx, int dy);
};

void PrintTo(const PainterCase& row, std::ostream* out) {
    *out << row.name;
}

class PainterTest : public GameTest, public testing::WithParamInterface<PainterCase> {};

// Every pixel of the cell (3, 2), at (60, 40), is compared with the rule.
TEST_P(PainterTest, PaintsItsCellAndStoresItsCode) {
    const PainterCase& row = GetParam();
    PlaceBoard(view, {"      ", "      ", "   $  "});
    if (row.onGoal) {
        view.ends[0][0] = 3;
        view.ends[0][1] = 2;
        view.endCount = 1;
    }
    view.SetHighColor(kMarker);
    view.FillRect(BRect(0, 0, 399, 399));
    view.board[CellIndex(3, 2)] = static_cast<CellCode>(7);

    (view.*row.paint)(3, 2);

    const int expected = row.storedCode < 0 ? 7 : row.storedCode;
    EXPECT_EQ(view.board[CellIndex(3, 2)], expected);
    int differing = 0;
    for (int dy = 0; dy < kCellSize; dy++) {
        for (int dx = 0; dx < kCellSize; dx++) {
            const rgb_color shown = PixelAt(view, 60 + dx, 40 + dy);
            if (shown == row.pixel(dx, dy)) continue;
            if (++differing <= 3) {
                EXPECT_EQ(shown, row.pixel(dx, dy)) << "at cell offset " << dx << ", " << dy;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the cell differ from the rule";
    // Neighbouring cells are never touched.
    for (const auto& [x, y] : {std::pair{59, 45}, {80, 45}, {65, 39}, {65, 60}, {80, 60}}) {
        EXPECT_EQ(PixelAt(view, x, y), kMarker) << "outside the cell at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Painters, PainterTest,
    testing::Values(
        PainterCase{"Chunk", &VornView::DrawChunk, -1, false,
                    [](int dx, int dy) { return Depth(dx, dy) == 0 ? kWallEdge : kWallInside; }},
        PainterCase{"End", &VornView::DrawEnd, CELL_END, false, [](int, int) { return kGoalGrey; }},
        PainterCase{"Blank", &VornView::DrawBlank, -1, false, [](int, int) { return kFloorWhite; }},
        PainterCase{"BoxOffGoal", &VornView::DrawBox, CELL_BOX, false,
                    [](int dx, int dy) { return BoxPixel(kBox, dx, dy); }},
        PainterCase{"BoxOnGoal", &VornView::DrawBox, CELL_BOX, true,
                    [](int dx, int dy) { return BoxPixel(kBoxOnGoal, dx, dy); }},
        PainterCase{"Player", &VornView::DrawPlayer, CELL_PLAYER, false, PlayerPixel}),
    [](const testing::TestParamInfo<PainterCase>& info) { return info.param.name; });

TEST_F(GameTest, APlayerShowsTheGroundPaintedBeforeIt) {
    PlaceBoard(view, {"@"});
    view.DrawBlank(0, 0);
    view.DrawPlayer(0, 0);
    EXPECT_EQ(PixelAt(view, 0, 0), kFloorWhite);
    view.DrawEnd(0, 0);
    EXPECT_EQ(view.board[0], CELL_END);
    view.DrawPlayer(0, 0);
    EXPECT_EQ(view.board[0], CELL_PLAYER);
    EXPECT_EQ(PixelAt(view, 0, 0), kGoalGrey);
    EXPECT_EQ(PixelAt(view, 18, 18), kGoalGrey);
}

TEST_F(GameTest, CellRectanglesTileTheBoard) {
    for (int x : {0, 7, 19}) {
        for (int y : {0, 12, 19}) {
            BRect rect;
            view.GetCoords(x, y, rect);
            EXPECT_EQ(rect, BRect(x * 20, y * 20, x * 20 + 19, y * 20 + 19));
        }
    }
}

}  // namespace
