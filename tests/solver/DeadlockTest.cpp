// Dead squares and freeze deadlocks on tiny boards, each rule with cases that must and must not
// count as lost.
#include <gtest/gtest.h>

#include "Deadlocks.h"
#include "TinyBoard.h"

namespace {

using solver::CellAt;

// A position is judged by its walls and goals alone: none of the boards used with this type holds
// a box. `x` and `y` are column and row counted from 0, the outer wall included, so (1, 1) is the
// top left floor square.
struct DeadCase {
    const char* what;
    std::vector<std::string> rows;
    int x, y;
    bool dead;
};

TEST(DeadSquares, CornersAndWallLinesWithoutGoalsAreDead) {
    // The goal is at (3, 2). Square (3, 1) touches it and is still dead, because pushing a box
    // down from there needs the player in the wall at (3, 0).
    const std::vector<std::string> goalInside = {
        "#######", "#     #", "#  .  #", "#     #", "#@    #", "#######",
    };
    // A box at (2, 1) can slide right to the goal at (3, 1), but one in the corner (1, 1) can't be
    // pushed at all.
    const std::vector<std::string> goalOnTopWall = {
        "#######", "#  .  #", "#     #", "#@    #", "#######",
    };
    const std::vector<std::string> goalInCorner = {
        "#####",
        "#.  #",
        "#  @#",
        "#####",
    };
    const DeadCase cases[] = {
        {"corner", goalInside, 1, 1, true},
        {"wall line without a goal", goalInside, 3, 1, true},
        {"side wall line without a goal", goalInside, 1, 3, true},
        {"open floor", goalInside, 2, 2, false},
        {"next to the goal", goalInside, 3, 3, false},
        {"wall line with a goal", goalOnTopWall, 2, 1, false},
        {"corner on a line with a goal", goalOnTopWall, 1, 1, true},
        {"other wall line", goalOnTopWall, 1, 2, true},
        {"goal in a corner", goalInCorner, 1, 1, false},
        {"line leading to a corner goal", goalInCorner, 2, 1, false},
        {"corner opposite a corner goal", goalInCorner, 3, 2, true},
    };
    for (const DeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Maze maze(TinyBoard(c.rows));
        EXPECT_EQ(maze.Dead(CellAt(c.x, c.y)), c.dead);
    }
}

struct FreezeCase {
    const char* what;
    std::vector<std::string> rows;
    int x, y;  // the box just pushed
    // Lost means that the pushed box is stuck in a group with at least one box off a goal; two
    // boxes stuck on goals are no loss.
    bool deadlock;
};

TEST(FreezeDeadlock, FrozenBoxesOffGoalsAreLost) {
    // In the one-axis case the upper box at (3, 1) is stuck on a goalless wall line, yet the
    // answer is false: the pushed box at (3, 2) still moves sideways.
    const FreezeCase cases[] = {
        {"two boxes side by side against a wall",
         {"########", "#  $$ .#", "#  @  .#", "########"},
         3,
         1,
         true},
        {"one box against a wall can still slide",
         {"########", "#  $  .#", "#  @  .#", "########"},
         3,
         1,
         false},
        {"two boxes side by side in the open",
         {"########", "#      #", "#  $$ .#", "#  @  .#", "########"},
         3,
         2,
         false},
        {"boxes frozen on goals", {"########", "#    **#", "#  @   #", "########"}, 5, 1, false},
        {"a box off its goal leaning on a box on a goal",
         {"########", "#   $*.#", "#  @   #", "########"},
         4,
         1,
         true},
        {"a square of four boxes in the open",
         {"#######", "#     #", "# $$  #", "# $$  #", "#  .. #", "#@ .. #", "#######"},
         2,
         2,
         true},
        {"a box held only along one axis by a frozen box",
         {"########", "#  $   #", "#  $   #", "# @  ..#", "########"},
         3,
         2,
         false},
        {"a box on a goal between dead squares holds the box below it",
         {"#####", "# * #", "##$##", "#   #", "#@ .#", "#####"},
         2,
         2,
         true},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Board board = TinyBoard(c.rows);
        const solver::Maze maze(board);
        solver::BoxMap boxes{};
        for (int cell : board.boxes) boxes[cell] = true;
        // Catches coordinates that miss the box in the drawing, which could otherwise let a case
        // expecting false pass for nothing.
        ASSERT_TRUE(boxes[CellAt(c.x, c.y)]);
        EXPECT_EQ(solver::FreezeDeadlock(maze, boxes, CellAt(c.x, c.y)), c.deadlock);
    }
}

}  // namespace
