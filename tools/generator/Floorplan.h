// Draws a level's warehouse: its outline, interior walls and goal block, before any box moves.
#pragma once

#include <optional>

#include "Level.h"
#include "LevelSpecs.h"
#include "Random.h"

namespace gen {

// A map filling the spec's drawn area exactly, with the spec's number of goals and no boxes or
// player yet; nothing when this draw came out unusable (the caller draws again).
std::optional<Level> DrawFloorplan(const LevelSpec& spec, Random& random);

// The walls that close a floor: every non-floor cell beside or diagonal to the floor, and every
// non-floor cell the floor encloses.
CellSet WallsAround(const CellSet& floor);

}  // namespace gen
