// The order in which a crowded goal area has to be filled, found by emptying it backwards.
#pragma once

#include <vector>

#include "Maze.h"

namespace solver {

// Goals by tier. Start from every goal holding a box: tier 0 holds the goals whose box can be
// pulled out of the goal area, to a cell that is no goal, while all other goals stay full; tier
// 1 the goals whose box can be pulled out once tier 0 is empty, and so on. Played forwards, a
// goal area fills safely from its highest tier down, tier 0 last.
struct PackingOrder {
    std::vector<int> tier;  // per goal index of the maze; -1 for a goal never emptied
    int tierCount = 0;

    // The order says something only when some goal must wait for others.
    bool Matters() const { return tierCount > 1; }
    // The number of goals with a box on them (box[cell] true) while some goal of a higher tier
    // is still empty: boxes put away earlier than the order allows.
    int Early(const Maze& maze, const std::array<bool, kGridCells>& box) const;
};

PackingOrder ComputePackingOrder(const Maze& maze);

}  // namespace solver
