// Freeze deadlocks: boxes that can never move again while one of them stands off a goal.
#pragma once

#include "Maze.h"

namespace solver {

// Box occupancy of the grid, one flag per cell.
using BoxMap = std::array<bool, kGridCells>;

// Whether the box on `cell` is frozen and the position is lost. A box is stuck along an axis
// when a wall stands on either side of it, when both sides are dead squares, or when a box on
// either side is itself frozen (judged as if this box were a wall). A box stuck along both axes
// is frozen, and so are the boxes it leans on; frozen boxes all on goals are no loss.
// Assumes as many boxes as goals, so that each box off a goal has to move again.
bool FreezeDeadlock(const Maze& maze, const BoxMap& boxes, int cell);

}  // namespace solver
