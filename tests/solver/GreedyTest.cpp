// The greedy player on boards built for it: one where nearest-first works, one where the nearest
// goal is the wrong one to fill first though the board has a solution, one where nothing moves.
#include <gtest/gtest.h>

#include "Greedy.h"
#include "Search.h"
#include "TinyBoard.h"

namespace {

struct GreedyCase {
    const char* what;
    std::vector<std::string> rows;
    bool solved;
    int boxesPlaced;
    bool solvable;  // by the solver
};

TEST(Greedy, SolvesOnlyWhatNearestFirstSolves) {
    const GreedyCase cases[] = {
        {"two boxes, each in line with its goal",
         {"#######", "#@$ . #", "#     #", "# $ . #", "#######"},
         true,
         2,
         true},
        {"a box pushed further than the nearest goal first",
         {"#########", "#  $  ..#", "#@ $ ####", "#    #", "######"},
         false,
         1,
         true},
        {"no box can move", {"######", "#@$$.#", "#  ###", "####"}, false, 0, false},
    };
    for (const GreedyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Board board = TinyBoard(c.rows);
        const solver::GreedyResult greedy = solver::PlayGreedy(board);
        EXPECT_EQ(greedy.solved, c.solved);
        EXPECT_EQ(greedy.boxesPlaced, c.boxesPlaced);
        const solver::Replay replay = solver::ReplayMoves(board, greedy.moves);
        EXPECT_EQ(replay.outcome,
                  c.solved ? solver::Replay::Outcome::Solved : solver::Replay::Outcome::Unsolved);
        EXPECT_EQ(solver::Solve(board, solver::SearchMode::Fast, {}).Solved(), c.solvable);
    }
}

}  // namespace
