// Small boards for the generator's tests, drawn in the usual signs: # wall, @ player, $ box,
// . goal, * box on a goal, space floor. Row 0 of the drawing is board row 1, column 0 column 1.
#pragma once

#include <string>
#include <vector>

#include "Level.h"

namespace gen::testing {

inline Level AsciiLevel(const std::vector<std::string>& rows) {
    Level level;
    for (std::size_t y = 0; y < rows.size(); y++) {
        for (std::size_t x = 0; x < rows[y].size(); x++) {
            const Cell c = At(static_cast<int>(x) + 1, static_cast<int>(y) + 1);
            switch (rows[y][x]) {
                case '#':
                    level.wall.set(c);
                    break;
                case '@':
                    level.player = c;
                    break;
                case '$':
                    level.box.set(c);
                    break;
                case '.':
                    level.goal.set(c);
                    break;
                case '*':
                    level.box.set(c);
                    level.goal.set(c);
                    break;
                default:
                    break;
            }
        }
    }
    return level;
}

}  // namespace gen::testing
