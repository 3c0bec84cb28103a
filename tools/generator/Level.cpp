// Conversion between levels and their digit text.
#include "Level.h"

namespace gen {

std::string LevelText(const Level& level) {
    LevelCells cells{};
    for (int x = 0; x < kWidth; x++) {
        for (int y = 0; y < kWidth; y++) {
            const Cell c = At(x, y);
            CellCode& code = cells[CellIndex(x, y)];
            // The first match wins, so a box on a goal would be written as a box and its goal
            // lost; hence the rule in the header against such levels.
            if (level.wall[c]) {
                code = CELL_CHUNK;
            } else if (c == level.player) {
                code = CELL_PLAYER;
            } else if (level.box[c]) {
                code = CELL_BOX;
            } else if (level.goal[c]) {
                code = CELL_END;
            }
        }
    }
    return LevelTextOf(cells);
}

std::optional<Level> ParseLevelText(std::string_view text, std::string& error) {
    // This check has to come first: LevelTextCells gets a bare pointer without the length. `error`
    // is written only on failure.
    const std::string problem = LevelTextProblem(text);
    if (!problem.empty()) {
        error = "the text " + problem;
        return std::nullopt;
    }
    const LevelCells cells = LevelTextCells(text.data());
    Level level;
    for (int x = 0; x < kWidth; x++) {
        for (int y = 0; y < kWidth; y++) {
            // The digit cells are looked up by CellIndex and the sets by At, with x and y linking
            // the two numberings.
            const Cell c = At(x, y);
            switch (cells[CellIndex(x, y)]) {
                case CELL_BLANK:
                    break;
                case CELL_CHUNK:
                    level.wall.set(c);
                    break;
                case CELL_PLAYER:
                    level.player = c;
                    break;
                case CELL_BOX:
                    level.box.set(c);
                    break;
                // A cell holds one code, so a parsed level never has a box or player on a goal and
                // can go back through LevelText.
                case CELL_END:
                    level.goal.set(c);
                    break;
            }
        }
    }
    return level;
}

}  // namespace gen
