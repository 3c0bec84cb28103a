// One level as the generator handles it: walls, goals, boxes and the player, and its digit text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Grid.h"

namespace gen {

struct Level {
    CellSet wall;
    CellSet goal;
    CellSet box;
    Cell player = -1;
};

// The level's text in the table's layout: 20 rows of 20 digits, seven tabs between rows. The
// level must have no box or player on a goal, which the digits cannot express.
std::string LevelText(const Level& level);

// Reads a text in the table's layout with exactly one player; otherwise returns nothing and says
// why in `error`.
std::optional<Level> ParseLevelText(std::string_view text, std::string& error);

}  // namespace gen
