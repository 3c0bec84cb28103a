// Reaches a level's start from its solved position by pulling boxes off their goals, so that the
// pulls and walks, played backwards, are a solution.
#pragma once

#include <optional>
#include <string>

#include "Level.h"
#include "Random.h"

namespace gen {

struct ScatterPlan {
    int rounds;       // box journeys to make at least; every box leaves its goal in any case
    int depthWeight;  // how much a journey's pull count counts towards choosing it
    int turnWeight;   // how much each change of the box's direction counts
    int farWeight;    // how much each step between the box's end and the nearest goal counts
    int blockWeight;  // how much each floor cell a parked box cuts off from the player counts
    int maxJourney;   // pulls per journey at most
};

struct Scattered {
    Level start;
    std::string solution;  // forward moves from `start`, filling the last goal on the last move
};

// Pulls the boxes of `map` (walls and goals; boxes and player are set here) from their goals;
// nothing when the boxes got stuck on goals.
std::optional<Scattered> ScatterBoxes(const Level& map, const ScatterPlan& plan, Random& random);

}  // namespace gen
