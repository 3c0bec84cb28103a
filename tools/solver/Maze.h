// What stays fixed while boxes move: the cells a box can use, push distances and dead squares.
#pragma once

#include <vector>

#include "Board.h"

namespace solver {

constexpr int kUnreachable = 1 << 20;

class Maze {
public:
    // Cells the player cannot reach from the start, even with every box gone, count as walls.
    explicit Maze(const Board& board);

    bool Wall(int cell) const { return wall_[cell]; }
    bool Goal(int cell) const { return goalIndex_[cell] >= 0; }
    // Dead squares: no lone box there can ever be pushed to any goal.
    bool Dead(int cell) const { return dead_[cell]; }
    const std::vector<int>& Goals() const { return goals_; }
    // The index in Goals() of a goal cell, -1 for other cells.
    int GoalIndex(int cell) const { return goalIndex_[cell]; }
    // The fewest pushes that bring a lone box from `cell` to goal `goal` (an index of Goals()),
    // the player going anywhere; kUnreachable when it cannot get there.
    int PushDistance(int goal, int cell) const { return distance_[goal][cell]; }

private:
    std::array<bool, kGridCells> wall_{};
    std::array<bool, kGridCells> dead_{};
    std::array<int, kGridCells> goalIndex_{};
    std::vector<int> goals_;
    std::vector<std::array<int, kGridCells>> distance_;
};

}  // namespace solver
