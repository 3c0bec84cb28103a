// The greedy player: how far a player gets who always pushes the nearest box to the nearest goal.
#pragma once

#include <string>

#include "Board.h"

namespace solver {

struct GreedyResult {
    bool solved = false;
    int boxesPlaced = 0;  // boxes brought to a goal before it got stuck or finished
    std::string moves;    // the moves it made
};

// Again and again, among the boxes off a goal, takes the box and free goal with the shortest push
// path (the other boxes standing still, the player walking over free cells; ties go to the box
// and then the goal that come first reading row by row) and pushes the box there. It stops when
// every goal holds a box or no box off a goal can reach a free goal. Boxes on goals stay put.
GreedyResult PlayGreedy(const Board& board);

}  // namespace solver
