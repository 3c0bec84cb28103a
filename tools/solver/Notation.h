// The common plain-text notation of box-pushing levels, for taking levels to other programs and
// back.
//
// A file holds levels separated by one blank line. Each level is a title line, the map, then
//   Origin: X Y       the column and row, on the game's 20 x 20 grid, of the map's first
//                     character (a map without it is centred when read)
//   Solution: ...     the moves in LURD letters, lower case for a step and upper case for a push
// The map draws '#' wall, '$' box, '.' goal, '@' player, '*' box on a goal, '+' player on a goal
// and ' ' floor (reading also takes '-' and '_'); cells outside the walls are spaces, trailing
// spaces are trimmed, and the map is cropped to its walls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"

namespace solver {

struct NotatedLevel {
    std::string title;
    Board board;
    std::string solution;  // u, d, l, r; empty when none is known
    bool operator==(const NotatedLevel&) const = default;
};

// A board from map rows, the first row's first character on cell (x, y); empty when a row has
// another character, there is not exactly one player, or the map leaves the 20 x 20 grid.
std::optional<Board> BoardFromRows(const std::vector<std::string>& rows, int x = 0, int y = 0);

// The map rows of a board cropped to its walls, with the grid cell of the first character.
struct Map {
    std::vector<std::string> rows;
    int x = 0, y = 0;
};
Map MapOfBoard(const Board& board);

// The solution's moves with pushes in upper case.
std::string Lurd(const Board& board, std::string_view moves);

std::string ExportLevels(const std::vector<NotatedLevel>& levels);
// Every level of a file; empty, with a reason in `error`, when some level cannot be read.
std::optional<std::vector<NotatedLevel>> ImportLevels(std::string_view text, std::string& error);

}  // namespace solver
