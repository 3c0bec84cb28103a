// The Hungarian algorithm with row and column potentials, and the bound built on it.
#include "LowerBound.h"

#include <algorithm>
#include <limits>

namespace solver {

namespace {

// A quarter of the largest long leaves room to add and subtract potentials without overflow.
constexpr long kInfinity = std::numeric_limits<long>::max() / 4;

}  // namespace

// Adds the rows one at a time, each keeping the assignment of the earlier ones cheapest. Rows and
// columns count from 1 in the working arrays, so that owner 0 means a free column. There must be
// no more rows than columns, or a row would find no free column to end on.
void Assignment::Solve(std::vector<int> cost, int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    cost_ = std::move(cost);
    rowPotential_.assign(rows + 1, 0);
    columnPotential_.assign(columns + 1, 0);
    owner_.assign(columns + 1, 0);
    previous_.assign(columns + 1, 0);
    slack_.assign(columns + 1, 0);
    used_.assign(columns + 1, false);
    for (int row = 1; row <= rows; row++) Augment(row);
}

// Grows a cheapest path from the new row, parked in the imaginary column 0, to a free column. With
// costs 3, 5 for row 1 and 1, 9 for row 2, row 1 first takes column 1; adding row 2 moves it to
// column 2, for a total of 1 + 5 = 6.
void Assignment::Augment(int row) {
    owner_[0] = row;
    int column = 0;
    std::fill(slack_.begin(), slack_.end(), kInfinity);
    std::fill(used_.begin(), used_.end(), false);
    do {
        used_[column] = true;
        const int current = owner_[column];
        const int* costs = &cost_[static_cast<size_t>(current - 1) * columns_];
        long delta = kInfinity;
        int next = 0;
        for (int j = 1; j <= columns_; j++) {
            if (used_[j]) continue;
            const long reduced = costs[j - 1] - rowPotential_[current] - columnPotential_[j];
            if (reduced < slack_[j]) {
                slack_[j] = reduced;
                previous_[j] = column;
            }
            if (slack_[j] < delta) {
                delta = slack_[j];
                next = j;
            }
        }
        // Shifting the potentials by delta keeps the reduced costs of the pairs on the path at
        // zero and brings the next column's slack to zero, without making any reduced cost
        // negative.
        for (int j = 0; j <= columns_; j++) {
            if (used_[j]) {
                rowPotential_[owner_[j]] += delta;
                columnPotential_[j] -= delta;
            } else {
                slack_[j] -= delta;
            }
        }
        column = next;
    } while (owner_[column] != 0);
    // Walks the path back, handing each column the owner of the one before it, until column 0
    // passes on the new row.
    do {
        const int back = previous_[column];
        owner_[column] = owner_[back];
        column = back;
    } while (column != 0);
}

void Assignment::ChangeColumn(int column, std::span<const int> costs) {
    const int j = column + 1;
    long lowest = kInfinity;
    for (int row = 0; row < rows_; row++) {
        cost_[static_cast<size_t>(row) * columns_ + column] = costs[row];
        lowest = std::min(lowest, costs[row] - rowPotential_[row + 1]);
    }
    // The lowest reduced cost keeps every potential of the column feasible; the row that lost
    // the column then finds a new one.
    columnPotential_[j] = lowest;
    // The column is freed before the search, so that the row which lost it may win it back. One
    // search replaces a full solve.
    const int freed = owner_[j];
    owner_[j] = 0;
    if (freed != 0) Augment(freed);
}

long Assignment::Total() const {
    long total = 0;
    for (int j = 1; j <= columns_; j++) {
        if (owner_[j] != 0) total += cost_[static_cast<size_t>(owner_[j] - 1) * columns_ + (j - 1)];
    }
    return total;
}

// Only this column's costs are copied, as ChangeColumn alters no others. The slacks, marks and
// back links are working values of a single search and need no saving.
void Assignment::Save(int column, Saved& saved) const {
    saved.rowPotential = rowPotential_;
    saved.columnPotential = columnPotential_;
    saved.owner = owner_;
    saved.columnCost.resize(rows_);
    for (int row = 0; row < rows_; row++) {
        saved.columnCost[row] = cost_[static_cast<size_t>(row) * columns_ + column];
    }
}

void Assignment::Restore(int column, const Saved& saved) {
    rowPotential_ = saved.rowPotential;
    columnPotential_ = saved.columnPotential;
    owner_ = saved.owner;
    for (int row = 0; row < rows_; row++) {
        cost_[static_cast<size_t>(row) * columns_ + column] = saved.columnCost[row];
    }
}

// Goals are the rows and boxes the columns, so moving a box changes a single column.
int PushBound::Reset(std::span<const int> boxes) {
    const int goals = static_cast<int>(maze_.Targets(way_).size());
    const int count = static_cast<int>(boxes.size());
    std::vector<int> cost(static_cast<size_t>(goals) * count);
    for (int goal = 0; goal < goals; goal++) {
        for (int box = 0; box < count; box++) {
            cost[static_cast<size_t>(goal) * count + box] = maze_.Distance(way_, goal, boxes[box]);
        }
    }
    assignment_.Solve(std::move(cost), goals, count);
    return Bound();
}

// Tries the move and undoes it, so each call is measured from the position given to Reset, and
// moves do not add up. The index is the box's place in that list.
int PushBound::Moved(int index, int cell) {
    const int goals = static_cast<int>(maze_.Targets(way_).size());
    column_.resize(goals);
    for (int goal = 0; goal < goals; goal++) column_[goal] = maze_.Distance(way_, goal, cell);
    assignment_.Save(index, saved_);
    assignment_.ChangeColumn(index, column_);
    const int bound = Bound();
    assignment_.Restore(index, saved_);
    return bound;
}

int PushBound::Bound() const {
    const long total = assignment_.Total();
    // The sum is compared as a long before it is narrowed, so several large distances cannot
    // overflow the int.
    return total >= kUnreachable ? kUnreachable : static_cast<int>(total);
}

}  // namespace solver
