// The lower bound on pushes: a minimum-cost matching of boxes to goals on push distances.
#pragma once

#include <span>
#include <vector>

#include "Maze.h"

namespace solver {

// A minimum-cost assignment of rows to distinct columns (the Hungarian algorithm, with row and
// column potentials), which takes in a change to one column's costs by one augmenting search
// instead of starting again.
class Assignment {
public:
    // `cost` holds rows x columns entries >= 0, row by row; rows <= columns.
    void Solve(std::vector<int> cost, int rows, int columns);
    // Replaces the costs of column `column` (one per row) and restores the optimum. Square
    // matrices only: with spare columns the potentials left behind would not prove it.
    void ChangeColumn(int column, std::span<const int> costs);
    long Total() const;

    struct Saved {
        std::vector<long> rowPotential, columnPotential;
        std::vector<int> owner, columnCost;
    };
    // What ChangeColumn(column, ...) alters, so that Restore can undo it.
    void Save(int column, Saved& saved) const;
    void Restore(int column, const Saved& saved);

private:
    // Gives row `row` a column, moving other rows along the cheapest augmenting path.
    void Augment(int row);

    int rows_ = 0, columns_ = 0;
    std::vector<int> cost_;
    // Index 0 of `owner_` and of the potentials is a virtual row and column that start each
    // augmenting search; rows and columns count from 1.
    std::vector<long> rowPotential_, columnPotential_, slack_;
    std::vector<int> owner_, previous_;
    std::vector<bool> used_;
};

// The fewest pushes (pulls) that could bring the boxes onto the targets, each box counted alone
// and each target taken by one box; it never exceeds the true number. kUnreachable when no
// assignment of boxes that can reach their targets exists. Needs as many boxes as targets.
class PushBound {
public:
    explicit PushBound(const Maze& maze, Way way = Way::Push) : maze_(maze), way_(way) {}
    // The bound for `boxes`, which also become the position that Moved starts from.
    int Reset(std::span<const int> boxes);
    // The bound once box `index` of the position has moved to `cell`; the position stays.
    int Moved(int index, int cell);

private:
    int Bound() const;

    const Maze& maze_;
    const Way way_;
    Assignment assignment_;
    Assignment::Saved saved_;
    std::vector<int> column_;
};

}  // namespace solver
