// Figures of a solution that say how it is built, and the difficulty figure made of them.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "Board.h"

namespace solver {

struct SolutionStats {
    int moves = 0;
    int pushes = 0;
    // Box lines: maximal runs of consecutive pushes of one box in one direction.
    int boxLines = 0;
    // Box sessions: maximal runs of consecutive pushes of one box, whatever the direction.
    int boxSessions = 0;
    int boxesMoved = 0;
    // Per box, named by its starting cell: the box lines it took, in the order of the cells.
    std::vector<std::pair<int, int>> linesPerBox;

    // Times a box was left and taken up again later: how far the puzzle fails to split into
    // one sub-problem per box.
    int Returns() const { return boxSessions - boxesMoved; }
    // Box lines per box moved.
    double AverageLines() const { return boxesMoved == 0 ? 0 : double(boxLines) / boxesMoved; }
    // The difficulty figure: (box lines + 3 x returns) per box moved. Studies of human players
    // find that length says little and that what costs thought is each change of box or of its
    // direction and whether the puzzle can be taken apart; a level that splits into one box
    // after another scores just its lines, and every return, where sub-problems are entangled,
    // weighs three. Taken per box, it rates the geometry rather than the number of goals, which
    // the levels' outlines fix.
    double Difficulty() const {
        return boxesMoved == 0 ? 0 : double(boxLines + 3 * Returns()) / boxesMoved;
    }
};

// The figures of a solution that replays without a block from the board's start.
SolutionStats AnalyseSolution(const Board& board, std::string_view moves);

// Whether solution `a` is stronger than `b`: fewer pushes, or as many and fewer moves. The best
// known solution of a level is the one no other known solution is stronger than.
bool Stronger(const SolutionStats& a, const SolutionStats& b);

}  // namespace solver
