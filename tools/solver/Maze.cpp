// The fixed analysis of a board: inside cells, distances by moving a lone box from each target
// the other way, dead squares.
#include "Maze.h"

namespace solver {

Maze::Maze(const Board& board) {
    wall_.fill(true);
    std::vector<int> queue{board.player};
    wall_[board.player] = false;
    for (size_t head = 0; head < queue.size(); head++) {
        for (int step : kStep) {
            const int next = queue[head] + step;
            if (!wall_[next] || board.wall[next]) continue;
            wall_[next] = false;
            queue.push_back(next);
        }
    }

    goalIndex_.fill(-1);
    for (int cell = 0; cell < kGridCells; cell++) {
        if (board.goal[cell] && !wall_[cell]) {
            goalIndex_[cell] = static_cast<int>(goals_.size());
            goals_.push_back(cell);
        }
    }
    Measure(Way::Push, goals_);
    std::vector<int> starts;
    for (int cell : board.boxes) {
        if (!wall_[cell]) starts.push_back(cell);
    }
    Measure(Way::Pull, starts);
}

void Maze::Measure(Way way, std::vector<int> targets) {
    Distances& distances = way_[Index(way)];
    distances.targets = std::move(targets);
    distances.distance.resize(distances.targets.size());
    distances.dead.fill(true);
    // A box reaches a target by pushes exactly when the target's box can be pulled back to it:
    // a pull from c to c + step needs the player on c + step and room for it on c + 2 step. By
    // pulls, the other way round: a push from c to c + step needs the player on c - step.
    const int behind = way == Way::Push ? 2 : -1;
    std::vector<int> queue;
    for (size_t target = 0; target < distances.targets.size(); target++) {
        std::array<int, kGridCells>& distance = distances.distance[target];
        distance.fill(kUnreachable);
        distance[distances.targets[target]] = 0;
        queue.assign(1, distances.targets[target]);
        for (size_t head = 0; head < queue.size(); head++) {
            const int cell = queue[head];
            distances.dead[cell] = false;
            for (int step : kStep) {
                const int next = cell + step;
                if (wall_[next] || wall_[cell + behind * step] || distance[next] != kUnreachable) {
                    continue;
                }
                distance[next] = distance[cell] + 1;
                queue.push_back(next);
            }
        }
    }
    for (int cell = 0; cell < kGridCells; cell++) {
        if (wall_[cell]) distances.dead[cell] = false;
    }
}

}  // namespace solver
