// Draws a level's warehouse: its outline, interior walls and goal blocks, before any box moves.
#pragma once

#include <optional>

#include "Level.h"
#include "LevelOutlines.h"
#include "Random.h"

namespace gen {

// How the inside of a warehouse is divided.
enum class Layout {
    kScattered,    // short wall pieces and pillars anywhere
    kPartitioned,  // walls running in from the outline, leaving doors and alcoves
    kPillared,     // a hall of regular pillars, with a few partitions
};

struct FloorplanPlan {
    Layout layout;
    int goalBlocks;    // 1 to 3 blocks of goals, none touching another side to side
    bool goalsInRows;  // blocks one row long where they can be, two rows at most
    int clearance;     // rings of floor around the goals that no interior wall takes
    double openness;   // walls go in until the floor is at most this open (0 to 1)
    int wallTries;     // wall pieces tried at most
};

// A map filling the outline's drawn area exactly, with the outline's number of goals and no boxes
// or player yet; nothing when this draw came out unusable (the caller draws again).
std::optional<Level> DrawFloorplan(const LevelOutline& outline, const FloorplanPlan& plan,
                                   Random& random);

// The walls that close a floor: every non-floor cell beside or diagonal to the floor, and every
// non-floor cell the floor encloses.
CellSet WallsAround(const CellSet& floor);

}  // namespace gen
