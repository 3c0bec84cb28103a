// Draws a level's warehouse: its outline, goal room or bay, and interior walls, before any box
// moves.
#pragma once

#include <optional>

#include "Level.h"
#include "LevelOutlines.h"
#include "Random.h"

namespace gen {

// How the inside of a warehouse is divided. Every interior wall grows from the outline or from
// another wall, so that the walls read as one building; only the islands a plan asks for stand
// free.
enum class Layout {
    kRooms,      // walls across the floor from side to side, each with a doorway: rooms
    kCorridors,  // long runs from opposite sides, side by side: corridors between them
    kSpurs,      // short runs from the walls, some of them bent: bays and alcoves
};

// Where the goals go.
enum class GoalPlace {
    kAnywhere,
    kBay,   // against the outline
    kRoom,  // against the outline, behind walls of their own with one or two doorways
};

struct FloorplanPlan {
    Layout layout;
    int goalBlocks;    // 1 to 3 blocks of goals, none touching another side to side
    bool goalsInRows;  // blocks one row long where they can be, two rows at most
    GoalPlace goalPlace;
    int clearance;    // rings of floor around the goals that no interior wall takes
    double openness;  // walls go in until the floor is at most this open (0 to 1)
    int wallTries;    // wall pieces tried at most
    int islands;      // free-standing wall pieces of two to six cells, at most
};

// A map filling the outline's drawn area exactly, with the outline's number of goals and no boxes
// or player yet; nothing when this draw came out unusable (the caller draws again).
std::optional<Level> DrawFloorplan(const LevelOutline& outline, const FloorplanPlan& plan,
                                   Random& random);

// The walls that close a floor: every non-floor cell beside or diagonal to the floor, and every
// non-floor cell the floor encloses.
CellSet WallsAround(const CellSet& floor);

}  // namespace gen
