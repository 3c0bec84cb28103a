// The cell painters: the pixels of each kind of cell, and what each one stores into the board.
#include <gtest/gtest.h>

#include "GameBoard.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kGoalGrey{230, 230, 230, 255};
constexpr rgb_color kMarker{1, 2, 3, 255};

// Pixels are given relative to the top-left pixel of the cell (3, 2), at (60, 40).
struct Pixel {
    int dx, dy;
    rgb_color color;
};

struct PainterCase {
    const char* name;
    void (VornView::*paint)(int, int);
    int storedCode;  // -1: the board entry is left alone
    bool onGoal;
    std::vector<Pixel> pixels;
};

void PrintTo(const PainterCase& row, std::ostream* out) {
    *out << row.name;
}

class PainterTest : public GameTest, public testing::WithParamInterface<PainterCase> {};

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
    for (const Pixel& pixel : row.pixels) {
        EXPECT_EQ(PixelAt(view, 60 + pixel.dx, 40 + pixel.dy), pixel.color)
            << "at cell offset " << pixel.dx << ", " << pixel.dy;
    }
    // Neighbouring cells are never touched.
    for (const auto& [x, y] : {std::pair{59, 45}, {80, 45}, {65, 39}, {65, 60}, {80, 60}}) {
        EXPECT_EQ(PixelAt(view, x, y), kMarker) << "outside the cell at " << x << ", " << y;
    }
}

const rgb_color kWallEdge{120, 120, 180, 255};
const rgb_color kBlack{0, 0, 0, 255};

INSTANTIATE_TEST_SUITE_P(
    Painters, PainterTest,
    testing::Values(PainterCase{"Chunk",
                                &VornView::DrawChunk,
                                -1,
                                false,
                                {{0, 0, kWallEdge},
                                 {19, 0, kWallEdge},
                                 {0, 19, kWallEdge},
                                 {19, 19, kWallEdge},
                                 {10, 0, kWallEdge},
                                 {1, 1, kBlack},
                                 {18, 18, kBlack},
                                 {10, 10, kBlack}}},
                    PainterCase{"End",
                                &VornView::DrawEnd,
                                CELL_END,
                                false,
                                {{0, 0, kGoalGrey}, {19, 19, kGoalGrey}, {10, 10, kGoalGrey}}},
                    PainterCase{"Blank",
                                &VornView::DrawBlank,
                                -1,
                                false,
                                {{0, 0, kWhite}, {19, 19, kWhite}, {10, 10, kWhite}}},
                    PainterCase{"BoxOffGoal",
                                &VornView::DrawBox,
                                CELL_BOX,
                                false,
                                {{0, 0, {0, 0, 0, 255}},
                                 {19, 10, {0, 0, 0, 255}},
                                 {1, 1, {40, 40, 40, 255}},
                                 {18, 5, {40, 40, 40, 255}},
                                 {2, 2, {80, 80, 80, 255}},
                                 {3, 16, {120, 120, 120, 255}},
                                 {4, 4, {160, 160, 160, 255}},
                                 {15, 15, {160, 160, 160, 255}}}},
                    PainterCase{"BoxOnGoal",
                                &VornView::DrawBox,
                                CELL_BOX,
                                true,
                                {{0, 0, {200, 0, 0, 255}},
                                 {19, 10, {200, 0, 0, 255}},
                                 {1, 1, {200, 40, 40, 255}},
                                 {18, 5, {200, 40, 40, 255}},
                                 {2, 2, {200, 80, 80, 255}},
                                 {3, 16, {200, 120, 120, 255}},
                                 {4, 4, {200, 160, 160, 255}},
                                 {15, 15, {200, 160, 160, 255}}}},
                    PainterCase{"Player",
                                &VornView::DrawPlayer,
                                CELL_PLAYER,
                                false,
                                {{9, 9, {30, 30, 200, 255}},
                                 {2, 9, {40, 30, 120, 255}},
                                 {16, 9, {40, 30, 120, 255}},
                                 {9, 2, {40, 30, 120, 255}},
                                 {9, 16, {40, 30, 120, 255}},
                                 {3, 9, {40, 30, 140, 255}},
                                 {6, 9, {30, 30, 200, 255}},
                                 {5, 9, {40, 30, 180, 255}},
                                 // Outside the largest disc the cell keeps what it showed.
                                 {1, 9, kMarker},
                                 {17, 9, kMarker},
                                 {9, 1, kMarker},
                                 {9, 17, kMarker},
                                 {0, 0, kMarker},
                                 {19, 19, kMarker}}}),
    [](const testing::TestParamInfo<PainterCase>& info) { return info.param.name; });

TEST_F(GameTest, APlayerShowsTheGroundPaintedBeforeIt) {
    PlaceBoard(view, {"@"});
    view.DrawBlank(0, 0);
    view.DrawPlayer(0, 0);
    EXPECT_EQ(PixelAt(view, 0, 0), kWhite);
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
