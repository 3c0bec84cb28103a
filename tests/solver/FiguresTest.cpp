// The packing order of goal areas, and the figures of a solution: box lines, sessions, returns.
#include <gtest/gtest.h>

#include "PackingOrder.h"
#include "SolutionStats.h"
#include "TinyBoard.h"

namespace {

using solver::CellAt;

TEST(PackingOrder, ADeadEndFillsFromItsEnd) {
    const solver::Maze bay(TinyBoard({
        "########",
        "#...   #",
        "#####  #",
        "#@     #",
        "########",
    }));
    const solver::PackingOrder order = solver::ComputePackingOrder(bay);
    ASSERT_TRUE(order.Matters());
    EXPECT_EQ(order.tier[bay.GoalIndex(CellAt(1, 1))], 2);
    EXPECT_EQ(order.tier[bay.GoalIndex(CellAt(2, 1))], 1);
    EXPECT_EQ(order.tier[bay.GoalIndex(CellAt(3, 1))], 0);

    std::array<bool, solver::kGridCells> boxes{};
    boxes[CellAt(3, 1)] = true;  // the entrance filled first shuts the bay
    EXPECT_EQ(order.Early(bay, boxes), 1);
    boxes = {};
    boxes[CellAt(1, 1)] = true;
    EXPECT_EQ(order.Early(bay, boxes), 0);

    const solver::Maze open(TinyBoard({
        "########",
        "#      #",
        "#  ..  #",
        "#  ..  #",
        "#      #",
        "#@     #",
        "########",
    }));
    EXPECT_FALSE(solver::ComputePackingOrder(open).Matters());
}

TEST(SolutionStats, CountsLinesSessionsAndReturnsPerBox) {
    // The left box goes right, then down: two lines. The right box's push comes between them,
    // so the left box is taken up a second time: one return.
    const solver::Board board = TinyBoard({
        "########",
        "#      #",
        "# $  $ #",
        "#    . #",
        "#@ .   #",
        "########",
    });
    const std::string moves =
        "uur"
        "urrrd"
        "ulldd";
    ASSERT_TRUE(solver::IsValidSolution(board, moves)) << moves;
    const solver::SolutionStats stats = solver::AnalyseSolution(board, moves);
    EXPECT_EQ(stats.moves, 13);
    EXPECT_EQ(stats.pushes, 4);
    EXPECT_EQ(stats.boxesMoved, 2);
    EXPECT_EQ(stats.boxLines, 3);
    EXPECT_EQ(stats.boxSessions, 3);
    EXPECT_EQ(stats.Returns(), 1);
    EXPECT_DOUBLE_EQ(stats.AverageLines(), 3.0 / 2);
    // Per box moved: (3 lines + 3 x 1 return) / 2 boxes.
    EXPECT_DOUBLE_EQ(stats.Difficulty(), (3 + 3 * 1) / 2.0);
    const std::vector<std::pair<int, int>> perBox = {{CellAt(2, 2), 2}, {CellAt(5, 2), 1}};
    EXPECT_EQ(stats.linesPerBox, perBox);
}

}  // namespace
