// The greedy player, by a breadth-first search over one box's pushes at a time.
#include "Greedy.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace solver {

namespace {

struct Route {
    std::vector<Push> pushes;
    int goal = -1;
};

// The shortest push path of the box on `box` to a free goal, the other boxes standing still;
// ties go to the goal that comes first reading row by row.
std::optional<Route> ShortestRoute(const Board& board, int box) {
    // A state is the box's cell and the direction of the push that brought it there, which puts
    // the player right behind it; direction 4 is the start, the player where it stands.
    struct State {
        int box, direction, previous;
    };
    std::vector<State> states{{box, 4, -1}};
    std::vector<bool> seen(static_cast<size_t>(kGridCells) * 5, false);
    seen[box * 5 + 4] = true;
    // The other boxes stand still; the pushed one is put in for each state's walk.
    Obstacles blocked = ObstaclesOf(board);
    blocked[box] = false;
    std::array<int, kGridCells> distance;
    std::optional<int> found;
    int foundDepth = 0;
    std::vector<int> depth{0};
    for (size_t head = 0; head < states.size(); head++) {
        const State state = states[head];
        if (found && depth[head] >= foundDepth) break;
        const int player = state.direction == 4 ? board.player : state.box - kStep[state.direction];
        blocked[state.box] = true;
        WalkDistances(blocked, player, distance);
        for (int direction = 0; direction < 4; direction++) {
            const int step = kStep[direction];
            const int to = state.box + step;
            if (distance[state.box - step] < 0 || blocked[to]) continue;
            if (seen[to * 5 + direction]) continue;
            seen[to * 5 + direction] = true;
            states.push_back({to, direction, static_cast<int>(head)});
            depth.push_back(depth[head] + 1);
            if (board.goal[to] && (!found || to < states[*found].box)) {
                found = static_cast<int>(states.size()) - 1;
                foundDepth = depth.back();
            }
        }
        blocked[state.box] = false;
    }
    if (!found) return std::nullopt;
    Route route;
    route.goal = states[*found].box;
    for (int state = *found; states[state].previous >= 0; state = states[state].previous) {
        route.pushes.insert(
            route.pushes.begin(),
            {states[state].box - kStep[states[state].direction], states[state].direction});
    }
    return route;
}

}  // namespace

GreedyResult PlayGreedy(const Board& start) {
    GreedyResult result;
    Board board = start;
    while (!board.Solved()) {
        std::optional<Route> best;
        for (int box : board.boxes) {
            if (board.goal[box]) continue;
            std::optional<Route> route = ShortestRoute(board, box);
            if (route && (!best || route->pushes.size() < best->pushes.size())) best = route;
        }
        if (!best) return result;
        result.moves += MovesForPushes(board, best->pushes).value_or("");
        for (const Push& push : best->pushes) ApplyPush(board, push);
        result.boxesPlaced++;
    }
    result.solved = true;
    return result;
}

}  // namespace solver
