// The generator's own board geometry: cells of the 20 x 20 grid, the four directions, cell sets.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "VornLevels.h"

namespace gen {

constexpr int kWidth = kBoardSize;

// A cell is y * 20 + x, so that stepping in a direction is adding kStep[direction].
using Cell = int;
using CellSet = std::bitset<kCellCount>;

inline Cell At(int x, int y) {
    return y * kWidth + x;
}
inline int XOf(Cell c) {
    return c % kWidth;
}
inline int YOf(Cell c) {
    return c / kWidth;
}

// Directions in the order of the game's move letters (kMoveSteps); d ^ 1 is the opposite of d.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;
constexpr std::array<int, 4> kStep = MoveStepsOnGrid(kWidth);
inline int Opposite(int direction) {
    return direction ^ 1;
}

// Whether (x + dx, y + dy) of cell c is on the board.
bool OnBoard(Cell c, int dx, int dy);
// The neighbour of c in `direction`, or -1 off the board.
Cell Neighbour(Cell c, int direction);

// The cells reachable from `start` by side steps through cells outside `blocked` (start included
// even when blocked).
CellSet Flood(Cell start, const CellSet& blocked);
// The moves of a shortest walk from `from` to `to` through cells outside `blocked`, or nothing
// when `to` cannot be reached.
std::optional<std::string> WalkPath(Cell from, Cell to, const CellSet& blocked);
// The 4-connected components of `cells`, each listed in increasing cell order, components in the
// order of their smallest cell.
std::vector<std::vector<Cell>> Components(const CellSet& cells);

}  // namespace gen
