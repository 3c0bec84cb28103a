// Emptying the goal area by pulls: one box at a time, the player coming from outside the area.
#include "PackingOrder.h"

#include <algorithm>

namespace solver {

namespace {

// The cells the player reaches from `from`; `blocked` marks boxes.
void Reach(const Maze& maze, const std::array<bool, kGridCells>& blocked, int from,
           std::array<bool, kGridCells>& reached) {
    reached.fill(false);
    std::vector<int> queue{from};
    reached[from] = true;
    for (size_t head = 0; head < queue.size(); head++) {
        for (int step : kStep) {
            const int next = queue[head] + step;
            if (reached[next] || maze.Wall(next) || blocked[next]) continue;
            reached[next] = true;
            queue.push_back(next);
        }
    }
}

// Whether the box on `goal` can be pulled to a cell that is no goal, with the boxes on the goals
// marked in `full` standing still and the player starting on any free cell that is no goal.
bool CanPullOut(const Maze& maze, std::array<bool, kGridCells> full, int goal) {
    // A state is the box's cell and the player's area, named by the area's first cell.
    std::vector<std::pair<int, int>> queue;
    std::array<bool, kGridCells> reached;
    std::array<bool, kGridCells> covered{};
    for (int cell = 0; cell < kGridCells; cell++) {
        if (maze.Wall(cell) || full[cell] || maze.Goal(cell) || covered[cell]) continue;
        Reach(maze, full, cell, reached);
        for (int c = 0; c < kGridCells; c++) covered[c] = covered[c] || reached[c];
        queue.emplace_back(goal, cell);
    }
    full[goal] = false;
    std::vector<bool> visited(static_cast<size_t>(kGridCells) * kGridCells, false);
    for (size_t head = 0; head < queue.size(); head++) {
        const auto [box, player] = queue[head];
        full[box] = true;
        Reach(maze, full, player, reached);
        full[box] = false;
        const int area =
            static_cast<int>(std::find(reached.begin(), reached.end(), true) - reached.begin());
        if (visited[static_cast<size_t>(box) * kGridCells + area]) continue;
        visited[static_cast<size_t>(box) * kGridCells + area] = true;
        for (int step : kStep) {
            const int to = box + step, behind = box + 2 * step;
            if (!reached[to] || maze.Wall(behind) || full[behind]) continue;
            if (!maze.Goal(to)) return true;
            queue.emplace_back(to, behind);
        }
    }
    return false;
}

}  // namespace

int PackingOrder::Early(const Maze& maze, const std::array<bool, kGridCells>& box) const {
    int highestEmpty = -1;
    const std::vector<int>& goals = maze.Goals();
    for (size_t goal = 0; goal < goals.size(); goal++) {
        if (!box[goals[goal]]) highestEmpty = std::max(highestEmpty, tier[goal]);
    }
    int early = 0;
    for (size_t goal = 0; goal < goals.size(); goal++) {
        if (box[goals[goal]] && tier[goal] >= 0 && tier[goal] < highestEmpty) early++;
    }
    return early;
}

PackingOrder ComputePackingOrder(const Maze& maze) {
    const std::vector<int>& goals = maze.Goals();
    PackingOrder order;
    order.tier.assign(goals.size(), -1);
    std::array<bool, kGridCells> full{};
    for (int goal : goals) full[goal] = true;
    for (size_t left = goals.size(); left > 0;) {
        std::vector<int> tier;
        for (size_t goal = 0; goal < goals.size(); goal++) {
            if (full[goals[goal]] && CanPullOut(maze, full, goals[goal])) tier.push_back(goal);
        }
        if (tier.empty()) break;
        for (int goal : tier) {
            order.tier[goal] = order.tierCount;
            full[goals[goal]] = false;
        }
        left -= tier.size();
        order.tierCount++;
    }
    return order;
}

}  // namespace solver
