// The fixed analysis of a board: inside cells, push distances by backward pulls, dead squares.
#include "Maze.h"

namespace solver {

Maze::Maze(const Board& board) {
    wall_.fill(true);
    std::array<int, kGridCells> queue;
    int head = 0, tail = 0;
    queue[tail++] = board.player;
    wall_[board.player] = false;
    while (head < tail) {
        const int cell = queue[head++];
        for (int step : kStep) {
            const int next = cell + step;
            if (!wall_[next] || board.wall[next]) continue;
            wall_[next] = false;
            queue[tail++] = next;
        }
    }

    goalIndex_.fill(-1);
    for (int cell = 0; cell < kGridCells; cell++) {
        if (board.goal[cell] && !wall_[cell]) {
            goalIndex_[cell] = static_cast<int>(goals_.size());
            goals_.push_back(cell);
        }
    }

    // A box reaches a goal exactly when the goal's box can be pulled back to it: a pull from c
    // to c + step needs the player on c + step and room for it on c + 2 step.
    dead_.fill(true);
    distance_.resize(goals_.size());
    for (size_t goal = 0; goal < goals_.size(); goal++) {
        std::array<int, kGridCells>& distance = distance_[goal];
        distance.fill(kUnreachable);
        head = tail = 0;
        distance[goals_[goal]] = 0;
        queue[tail++] = goals_[goal];
        while (head < tail) {
            const int cell = queue[head++];
            dead_[cell] = false;
            for (int step : kStep) {
                const int next = cell + step;
                if (wall_[next] || wall_[next + step] || distance[next] != kUnreachable) continue;
                distance[next] = distance[cell] + 1;
                queue[tail++] = next;
            }
        }
    }
    for (int cell = 0; cell < kGridCells; cell++) {
        if (wall_[cell]) dead_[cell] = false;
    }
}

}  // namespace solver
