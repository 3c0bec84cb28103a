// What stays fixed while boxes move: the cells a box can use, distances and dead squares, for
// the search forwards by pushes and backwards by pulls.
#pragma once

#include <vector>

#include "Board.h"

namespace solver {

constexpr int kUnreachable = 1 << 20;

// Forwards, boxes are pushed towards the goals; backwards, from the goals, they are pulled
// towards their start cells.
enum class Way { Push, Pull };

class Maze {
public:
    // Cells the player cannot reach from the start, even with every box gone, count as walls.
    explicit Maze(const Board& board);

    bool Wall(int cell) const { return wall_[cell]; }
    bool Goal(int cell) const { return goalIndex_[cell] >= 0; }
    const std::vector<int>& Goals() const { return goals_; }
    // The index in Goals() of a goal cell, -1 for other cells.
    int GoalIndex(int cell) const { return goalIndex_[cell]; }

    // Where the boxes must end: the goals when pushing, the start cells when pulling.
    const std::vector<int>& Targets(Way way) const { return way_[Index(way)].targets; }
    // The fewest pushes (pulls) that bring a lone box from `cell` to target `target`, the
    // player going anywhere; kUnreachable when it cannot get there.
    int Distance(Way way, int target, int cell) const {
        return way_[Index(way)].distance[target][cell];
    }
    // Dead squares: no lone box there can reach any target.
    bool Dead(Way way, int cell) const { return way_[Index(way)].dead[cell]; }

    // The same, pushing.
    bool Dead(int cell) const { return Dead(Way::Push, cell); }

private:
    struct Distances {
        std::vector<int> targets;
        std::vector<std::array<int, kGridCells>> distance;
        std::array<bool, kGridCells> dead{};
    };
    static int Index(Way way) { return way == Way::Push ? 0 : 1; }
    // Distances from every target, by moving a lone box the other way from it.
    void Measure(Way way, std::vector<int> targets);

    std::array<bool, kGridCells> wall_{};
    std::array<int, kGridCells> goalIndex_{};
    std::vector<int> goals_;
    std::array<Distances, 2> way_;
};

}  // namespace solver
