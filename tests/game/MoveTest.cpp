// The rules of a single move: walking, pushing, blocking, and the count of goals still free.
#include <gtest/gtest.h>

#include "GameBoard.h"

namespace {

// Plays single moves on small boards drawn as text and compares the whole board afterwards. Each
// MoveCase row is placed, moved once through DoMove and read back with BoardRows, so a stray
// change in any compared cell shows up. The tests also check the move count, the count of free
// goals and the player's stored position, which must agree with the board.
struct MoveCase {
    const char* name;
    // Rows run from top to bottom and must be equally long, since the width is taken from the
    // first. '#' is a wall, '@' the player, '$' a box and '.' a goal; '+' and '*' are the player
    // and a box standing on a goal.
    std::vector<std::string> before;
    char direction;
    std::vector<std::string> after;
};

void PrintTo(const MoveCase& row, std::ostream* out) {
    *out << row.name;
}

class MoveTest : public GameTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesCountsAndKeepsTheGoalsTrue) {
    const MoveCase& row = GetParam();
    PlaceBoard(view, row.before);
    const int width = static_cast<int>(row.before[0].size());
    const int height = static_cast<int>(row.before.size());

    view.DoMove(row.direction);

    EXPECT_EQ(BoardRows(view, width, height), row.after);
    EXPECT_EQ(view.moves, 1u) << "every request during a game is counted, blocked or not";
    // A goal under a box is not free, but one under the player is: PushOntoGoal goes from two free
    // goals to one, while StepOntoGoal stays at two.
    EXPECT_EQ(view.boxesNeeded, FreeGoals(view));
    // The cell at the stored coordinates holds the plain player code even on a goal; that it is a
    // goal is known from the goal list.
    EXPECT_EQ(view.board[CellIndex(view.playerX, view.playerY)], CELL_PLAYER);
}

// Each board keeps a second free goal so that no move below completes the level.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, MoveTest,
    testing::Values(
        MoveCase{"StepOntoFloor",            {"#######", "#@ $..#", "#######"}, 'r', {"#######", "# @$..#", "#######"}},
        MoveCase{"StepOntoGoal",             {"######",  "#@.$.#",  "######"},  'r', {"######",  "# +$.#",  "######"}},
        MoveCase{"StepOffGoalLeavesItAGoal", {"######",  "# +$.#",  "######"},  'l', {"######",  "#@.$.#",  "######"}},
        MoveCase{"WalkIntoWall",             {"######",  "#@$..#",  "######"},  'l', {"######",  "#@$..#",  "######"}},
        MoveCase{"PushOntoFloor",            {"#######", "#@$ ..#", "#######"}, 'r', {"#######", "# @$..#", "#######"}},
        MoveCase{"PushOntoGoal",             {"######",  "#@$..#",  "######"},  'r', {"######",  "# @*.#",  "######"}},
        MoveCase{"PushOffGoalOntoFloor",     {"#######", "#@* $.#", "#######"}, 'r', {"#######", "# +$$.#", "#######"}},
        MoveCase{"PushFromGoalToGoal",       {"#######", "#@*.$ #", "#######"}, 'r', {"#######", "# +*$ #", "#######"}},
        MoveCase{"PushAgainstWall",          {"######",  "#..@$#",  "######"},  'r', {"######",  "#..@$#",  "######"}},
        MoveCase{"PushAgainstBox",           {"#######", "#@$$..#", "#######"}, 'r', {"#######", "#@$$..#", "#######"}},
        MoveCase{"PushLeft",                 {"#######", "#..$@$#", "#######"}, 'l', {"#######", "#.*@ $#", "#######"}},
        MoveCase{"PushUp",   {"####", "#. #", "#$.#", "#@$#", "####"}, 'u', {"####", "#* #", "#@.#", "# $#", "####"}},
        MoveCase{"PushDown", {"####", "#@.#", "#$ #", "#.$#", "####"}, 'd', {"####", "# .#", "#@ #", "#*$#", "####"}},
        MoveCase{"UnknownDirectionIsABlockedMove",
                 {"#####", "#@$.#", "#.$ #", "#####"}, 'x', {"#####", "#@$.#", "#.$ #", "#####"}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });
// clang-format on

TEST_F(GameTest, NothingMovesOrCountsAtTheTitleScreen) {
    PlaceBoard(view, {"######", "#@$..#", "######"});
    // Cleared after PlaceBoard, because the other tests move straight after that call without
    // setting inGame themselves.
    view.inGame = false;
    view.DoMove('r');
    EXPECT_EQ(BoardRows(view, 6, 3), (std::vector<std::string>{"######", "#@$..#", "######"}));
    EXPECT_EQ(view.moves, 0u);
}

TEST_F(GameTest, PushingOneBoxAlongGoalsTracksTheFreeGoals) {
    PlaceBoard(view, {"########", "#@$.. .#", "########"});
    // Goals are at columns 3, 4 and 6, so three are free at first. The box enters 3 (two free),
    // goes on to 4 (still two), leaves for the floor at 5 (three) and enters 6 (two). The count
    // never reaches 0, so the level is not completed on the way.
    const std::vector<std::pair<int, std::string>> pushes = {
        {2, "# @*. .#"}, {2, "#  +* .#"}, {3, "#  .+$.#"}, {2, "#  ..@*#"}};
    for (const auto& [needed, row] : pushes) {
        SCOPED_TRACE(row);
        view.DoMove('r');
        EXPECT_EQ(view.boxesNeeded, needed);
        EXPECT_EQ(BoardRows(view, 8, 3)[1], row);
    }
}

}  // namespace
