// Moves, replays and the greedy player.
#include "Play.h"

#include <array>
#include <vector>

namespace gen {

bool ApplyMove(const CellSet& wall, CellSet& box, Cell& player, int direction, bool& pushed) {
    pushed = false;
    const Cell next = Neighbour(player, direction);
    if (next < 0 || wall[next]) return false;
    if (box[next]) {
        const Cell beyond = Neighbour(next, direction);
        if (beyond < 0 || wall[beyond] || box[beyond]) return false;
        box.reset(next);
        box.set(beyond);
        pushed = true;
    }
    player = next;
    return true;
}

ReplayResult Replay(const Level& level, std::string_view moves) {
    ReplayResult result;
    CellSet box = level.box;
    Cell player = level.player;
    Cell lastPushedTo = -1;
    int lastDirection = -1;
    // Each box keeps the number it had at the start, to tell the boxes pushed apart.
    std::array<int, kCells> boxNumber;
    boxNumber.fill(-1);
    for (Cell c = 0, n = 0; c < kCells; c++) {
        if (box[c]) boxNumber[c] = n++;
    }
    std::vector<bool> pushedBefore(box.count(), false);
    int sessions = 0, boxesPushed = 0;
    for (std::size_t i = 0; i < moves.size(); i++) {
        const int direction = DirectionOf(moves[i]);
        const std::string where = " at move " + std::to_string(i + 1);
        if (direction < 0) {
            result.error = "not a move letter" + where;
            return result;
        }
        bool pushed = false;
        if (!ApplyMove(level.wall, box, player, direction, pushed)) {
            result.error = "blocked move" + where;
            return result;
        }
        result.moves++;
        if (pushed) {
            result.pushes++;
            // The pushed box stood where the player now is.
            const Cell to = Neighbour(player, direction);
            const int number = boxNumber[player];
            boxNumber[to] = number;
            boxNumber[player] = -1;
            if (player != lastPushedTo || direction != lastDirection) result.boxLines++;
            if (player != lastPushedTo) sessions++;
            if (!pushedBefore[number]) {
                pushedBefore[number] = true;
                boxesPushed++;
            }
            lastPushedTo = to;
            lastDirection = direction;
        }
        if ((level.goal & ~box).none() && i + 1 < moves.size()) {
            result.error = "every goal filled early" + where;
            return result;
        }
    }
    if ((level.goal & ~box).any()) result.error = "moves end with goals unfilled";
    result.returns = sessions - boxesPushed;
    return result;
}

namespace {

// Where the shortest push path of one box ends: the free goal (-1 for none), the pushes it takes
// and where the player stands after the last one.
struct PushTarget {
    Cell goal = -1;
    int pushes = 0;
    Cell playerAfter = -1;
};

// The box at `start` is pushed with the other boxes standing still; `order` is the order in
// which directions are tried, which decides between paths of equal length.
PushTarget ShortestPushToGoal(const Level& level, const CellSet& box, Cell player, Cell start,
                              const std::array<int, 4>& order) {
    // States are (box cell, the side the player stands on); a state's player may walk to any
    // other side it reaches, so reaching one side marks all those sides at once.
    std::array<std::array<bool, 4>, kCells> seen{};
    struct State {
        Cell box;
        Cell player;
        int pushes;
    };
    std::vector<State> queue;
    queue.push_back({start, player, 0});
    CellSet others = box;
    others.reset(start);
    const CellSet fixedBlock = level.wall | others;
    for (std::size_t head = 0; head < queue.size(); head++) {
        const State state = queue[head];
        CellSet blocked = fixedBlock;
        blocked.set(state.box);
        const CellSet reach = Flood(state.player, blocked);
        for (int d : order) {
            const Cell behind = Neighbour(state.box, Opposite(d));
            if (behind < 0 || !reach[behind]) continue;
            seen[state.box][d] = true;
        }
        for (int d : order) {
            const Cell behind = Neighbour(state.box, Opposite(d));
            const Cell ahead = Neighbour(state.box, d);
            if (behind < 0 || ahead < 0 || !reach[behind] || fixedBlock[ahead]) continue;
            // Arriving at `ahead` with the player on the state.box side.
            if (seen[ahead][d]) continue;
            if (level.goal[ahead] && !others[ahead]) return {ahead, state.pushes + 1, state.box};
            seen[ahead][d] = true;
            queue.push_back({ahead, state.box, state.pushes + 1});
        }
    }
    return {};
}

}  // namespace

bool GreedySolves(const Level& level, int variant) {
    const bool boxesDescending = variant == 1 || variant == 3;
    std::array<int, 4> order = {0, 1, 2, 3};
    if (variant == 1 || variant == 2) order = {3, 2, 1, 0};
    CellSet box = level.box;
    Cell player = level.player;
    while ((level.goal & ~box).any()) {
        Cell bestBox = -1;
        PushTarget best;
        for (int i = 0; i < kCells; i++) {
            const Cell c = boxesDescending ? kCells - 1 - i : i;
            if (!box[c] || level.goal[c]) continue;
            const PushTarget target = ShortestPushToGoal(level, box, player, c, order);
            if (target.goal < 0) continue;
            if (bestBox < 0 || target.pushes < best.pushes) {
                bestBox = c;
                best = target;
            }
        }
        if (bestBox < 0) return false;
        box.reset(bestBox);
        box.set(best.goal);
        player = best.playerAfter;
    }
    return true;
}

}  // namespace gen
