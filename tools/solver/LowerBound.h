// The lower bound on pushes: a minimum-cost matching of boxes to goals on push distances.
#pragma once

#include <span>
#include <vector>

#include "Maze.h"

namespace solver {

// The least total cost of giving every row a column of its own (Hungarian algorithm), for a
// `rows` x `columns` matrix stored row by row, rows <= columns, entries >= 0.
long MinimumAssignment(const std::vector<int>& cost, int rows, int columns);

// The fewest pushes that could bring the boxes onto the goals, each box counted alone and each
// goal taken by one box; it never exceeds the true number. kUnreachable when no assignment of
// boxes that can reach their goals exists. Needs at least as many boxes as goals.
int MatchingBound(const Maze& maze, std::span<const int> boxes);

}  // namespace solver
