// The Hungarian algorithm with row and column potentials, and the bound built on it.
#include "LowerBound.h"

#include <limits>

namespace solver {

long MinimumAssignment(const std::vector<int>& cost, int rows, int columns) {
    // Index 0 of `owner` and of the potentials is a virtual column and row that start each
    // augmenting search.
    constexpr long kInfinity = std::numeric_limits<long>::max() / 4;
    std::vector<long> rowPotential(rows + 1, 0), columnPotential(columns + 1, 0);
    std::vector<int> owner(columns + 1, 0), previous(columns + 1, 0);
    std::vector<long> slack(columns + 1);
    std::vector<bool> used(columns + 1);
    for (int row = 1; row <= rows; row++) {
        owner[0] = row;
        int column = 0;
        std::fill(slack.begin(), slack.end(), kInfinity);
        std::fill(used.begin(), used.end(), false);
        do {
            used[column] = true;
            const int current = owner[column];
            long delta = kInfinity;
            int next = 0;
            for (int j = 1; j <= columns; j++) {
                if (used[j]) continue;
                const long reduced = cost[(current - 1) * columns + (j - 1)] -
                                     rowPotential[current] - columnPotential[j];
                if (reduced < slack[j]) {
                    slack[j] = reduced;
                    previous[j] = column;
                }
                if (slack[j] < delta) {
                    delta = slack[j];
                    next = j;
                }
            }
            for (int j = 0; j <= columns; j++) {
                if (used[j]) {
                    rowPotential[owner[j]] += delta;
                    columnPotential[j] -= delta;
                } else {
                    slack[j] -= delta;
                }
            }
            column = next;
        } while (owner[column] != 0);
        do {
            const int back = previous[column];
            owner[column] = owner[back];
            column = back;
        } while (column != 0);
    }
    long total = 0;
    for (int j = 1; j <= columns; j++) {
        if (owner[j] != 0) total += cost[(owner[j] - 1) * columns + (j - 1)];
    }
    return total;
}

int MatchingBound(const Maze& maze, std::span<const int> boxes) {
    const int goals = static_cast<int>(maze.Goals().size());
    const int count = static_cast<int>(boxes.size());
    std::vector<int> cost(static_cast<size_t>(goals) * count);
    for (int goal = 0; goal < goals; goal++) {
        for (int box = 0; box < count; box++) {
            cost[goal * count + box] = maze.PushDistance(goal, boxes[box]);
        }
    }
    const long total = MinimumAssignment(cost, goals, count);
    return total >= kUnreachable ? kUnreachable : static_cast<int>(total);
}

}  // namespace solver
