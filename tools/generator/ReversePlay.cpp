// Reverse play: journeys of single boxes pulled by the player, chosen for length and turns.
#include "ReversePlay.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gen {

namespace {

// One pull leaves the box at `box` and the player at `player`, one cell further on.
struct PullNode {
    Cell box;
    Cell player;
    int parent;     // index of the node before, -1 for the journey's start
    int direction;  // of the last pull
    int pulls;
    int turns;  // changes of direction along the journey
};

// Every place the box at `start` can be pulled to, the other boxes standing still. With
// `fromPlayerCell`, the first pull must be made from where the player stands, with no walk.
std::vector<PullNode> PullTree(const CellSet& wall, const CellSet& box, Cell player, Cell start,
                               bool fromPlayerCell, int maxPulls) {
    std::array<std::array<bool, 4>, kCellCount> seen{};
    std::vector<PullNode> nodes;
    nodes.push_back({start, player, -1, -1, 0, 0});
    CellSet others = box;
    others.reset(start);
    const CellSet fixedBlock = wall | others;
    for (std::size_t i = 0; i < nodes.size(); i++) {
        const PullNode node = nodes[i];
        if (node.pulls >= maxPulls) continue;
        CellSet blocked = fixedBlock;
        blocked.set(node.box);
        const CellSet reach = Flood(node.player, blocked);
        for (int d = 0; d < 4; d++) {
            const Cell from = Neighbour(node.box, d);
            const Cell to = from < 0 ? -1 : Neighbour(from, d);
            if (to < 0 || !reach[from] || blocked[to] || seen[from][d]) continue;
            if (fromPlayerCell && i == 0 && from != player) continue;
            seen[from][d] = true;
            const int turns = node.turns + (node.direction >= 0 && node.direction != d ? 1 : 0);
            nodes.push_back({from, to, static_cast<int>(i), d, node.pulls + 1, turns});
        }
    }
    return nodes;
}

// Whether a box still on a goal can be pulled from where the player now is.
bool GoalBoxReachable(const CellSet& wall, const CellSet& goal, const CellSet& box, Cell player) {
    const CellSet blocked = wall | box;
    const CellSet reach = Flood(player, blocked);
    const CellSet stuck = box & goal;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!stuck[c]) continue;
        for (int d = 0; d < 4; d++) {
            const Cell from = Neighbour(c, d);
            const Cell to = from < 0 ? -1 : Neighbour(from, d);
            if (to >= 0 && reach[from] && !blocked[to]) return true;
        }
    }
    return false;
}

// The fewest steps from any cell of `from` to each cell, walls aside; 0 for cells not reached.
std::array<int, kCellCount> StepsFrom(const CellSet& from, const CellSet& wall) {
    std::array<int, kCellCount> steps;
    steps.fill(0);
    std::vector<Cell> queue;
    CellSet seen = from;
    for (Cell c = 0; c < kCellCount; c++) {
        if (from[c]) queue.push_back(c);
    }
    for (std::size_t head = 0; head < queue.size(); head++) {
        for (int d = 0; d < 4; d++) {
            const Cell n = Neighbour(queue[head], d);
            if (n < 0 || seen[n] || wall[n]) continue;
            seen.set(n);
            steps[n] = steps[queue[head]] + 1;
            queue.push_back(n);
        }
    }
    return steps;
}

// Plays the journey ending at nodes[last]: for each pull, the walk to it and the pull itself.
void PlayJourney(const std::vector<PullNode>& nodes, int last, const CellSet& wall, CellSet& box,
                 Cell& player, std::string& reverseMoves) {
    std::vector<int> chain;
    for (int i = last; i > 0; i = nodes[i].parent) chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
    for (int i : chain) {
        const PullNode& node = nodes[i];
        const Cell boxBefore = nodes[node.parent].box;
        reverseMoves += *WalkPath(player, node.box, wall | box);
        box.reset(boxBefore);
        box.set(node.box);
        player = node.player;
        reverseMoves.push_back(kMoveLetters[node.direction]);
    }
}

}  // namespace

std::optional<Scattered> ScatterBoxes(const Level& map, const ScatterPlan& plan, Random& random) {
    CellSet box = map.goal;
    const CellSet& wall = map.wall;

    // The solved position's player stands where the last push left it: beside a goal box, with
    // room to pull that box off.
    std::vector<Cell> startCells;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!box[c]) continue;
        for (int d = 0; d < 4; d++) {
            const Cell from = Neighbour(c, d);
            const Cell to = from < 0 ? -1 : Neighbour(from, d);
            if (to >= 0 && !wall[from] && !box[from] && !wall[to] && !box[to]) {
                startCells.push_back(from);
            }
        }
    }
    if (startCells.empty()) return std::nullopt;
    Cell player = startCells[random.Below(static_cast<int>(startCells.size()))];

    // Boxes leaving first should travel furthest, so that they wait out of the others' way.
    const std::array<int, kCellCount> distanceFromGoals = StepsFrom(map.goal, wall);
    const CellSet region = Flood(player, wall);

    std::string reverseMoves;
    const int maxRounds = plan.rounds + 4 * static_cast<int>(map.goal.count());
    for (int round = 0; round < maxRounds; round++) {
        const CellSet onGoal = box & map.goal;
        if (onGoal.none() && round >= plan.rounds) break;
        // Boxes still on goals go first; once all are off, any box may travel again.
        std::vector<Cell> candidates;
        for (Cell c = 0; c < kCellCount; c++) {
            if (onGoal.any() ? onGoal[c] : box[c]) candidates.push_back(c);
        }
        for (std::size_t i = candidates.size(); i > 1; i--) {
            std::swap(candidates[i - 1], candidates[random.Below(static_cast<int>(i))]);
        }
        bool moved = false;
        for (Cell start : candidates) {
            const std::vector<PullNode> nodes =
                PullTree(wall, box, player, start, reverseMoves.empty(), plan.maxJourney);
            // A parked box should leave the player as much of the floor as possible: the boxes
            // still to come need a way out of the goals, and the player a way back to them.
            const int freeFloor = static_cast<int>((region & ~box).count());
            int best = -1;
            int bestScore = 0;
            for (int i = 1; i < static_cast<int>(nodes.size()); i++) {
                const PullNode& node = nodes[i];
                if (map.goal[node.box]) continue;
                CellSet after = box;
                after.reset(start);
                after.set(node.box);
                const int lost =
                    freeFloor - static_cast<int>(Flood(node.player, wall | after).count());
                const int score = node.pulls * plan.depthWeight + node.turns * plan.turnWeight +
                                  distanceFromGoals[node.box] * plan.farWeight -
                                  lost * plan.blockWeight + random.Below(16);
                if (best >= 0 && score <= bestScore) continue;
                if ((after & map.goal).any() &&
                    !GoalBoxReachable(wall, map.goal, after, node.player)) {
                    continue;
                }
                best = i;
                bestScore = score;
            }
            if (best < 0) continue;
            PlayJourney(nodes, best, wall, box, player, reverseMoves);
            moved = true;
            break;
        }
        if (!moved) break;
    }
    if ((box & map.goal).any()) return std::nullopt;

    // The start position's player must not stand on a goal either.
    if (map.goal[player]) {
        const CellSet reach = Flood(player, wall | box);
        Cell off = -1;
        for (Cell c = 0; c < kCellCount && off < 0; c++) {
            if (reach[c] && !box[c] && !map.goal[c]) off = c;
        }
        if (off < 0) return std::nullopt;
        reverseMoves += *WalkPath(player, off, wall | box);
        player = off;
    }

    Scattered result;
    result.start = map;
    result.start.box = box;
    result.start.player = player;
    for (auto it = reverseMoves.rbegin(); it != reverseMoves.rend(); ++it) {
        result.solution.push_back(kMoveLetters[Opposite(MoveIndexOf(*it))]);
    }
    return result;
}

}  // namespace gen
